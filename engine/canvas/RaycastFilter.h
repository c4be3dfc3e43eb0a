#pragma once
// A per-object veto on hits: a graphic is hit only where every enabled
// filter on it and on its ancestors (up to its canvas) accepts the point.
#include "engine/canvas/CanvasComponent.h"
#include "engine/core/Math.h"

namespace engine {

class RaycastFilter : public CanvasComponent {
 public:
  RaycastFilter() : CanvasComponent(kFilter) {}
  // `localPoint` is in the filter's own object's local coordinates.
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, Vec2 localPoint) const = 0;
};

}  // namespace engine
