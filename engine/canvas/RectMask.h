#pragma once
// Clips the object's descendants to its rect, for drawing and for hits.
#include "engine/canvas/CanvasComponent.h"

namespace engine {

class RectMask : public CanvasComponent {
 public:
  RectMask() : CanvasComponent(kMask) {}
};

}  // namespace engine
