#pragma once
// The game's frame component, beside the registry on the main scene's root:
// before the first frame it starts the process flow.
#include "src/core/GameFrameBase.h"

namespace avg {

class GameFrame : public GameFrameBase {
 public:
  void Start() override;
  // Stops the frame: no more module updates, routines stopped, modules disposed.
  void Release();
};

}  // namespace avg
