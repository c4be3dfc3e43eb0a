#pragma once
// A frame module kept for the older picture calls: creating and deleting a
// picture through it does nothing, and it has no per-frame work or anything
// to release. The stage's pictures are the back canvas's (BackCanvasComponent);
// nothing in the game makes this module.
#include "src/core/GameModule.h"

namespace avg {

class ImageManager : public GameModule {
 public:
  void ImageCreate() {}
  void ImageDel() {}
  void OnDispose() override {}
  void Update(float /*delayTime*/, float /*realDelayTime*/) override {}
};

}  // namespace avg
