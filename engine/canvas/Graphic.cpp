/*
 * A graphic here accepts every point; the canvas lookup yields null when no object owns it.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/Canvas.h"
#include "engine/core/GameObject.h"

namespace engine {

bool Graphic::IsRaycastLocationValid(Vec2) const { return true; }

Canvas* Graphic::GetCanvas() const { return OwnerPtr() ? Owner().GetComponentInParent<Canvas>() : nullptr; }

}  // namespace engine
