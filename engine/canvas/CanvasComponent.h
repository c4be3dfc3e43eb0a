#pragma once
// Base of the canvas components the raycast has to recognise. The roles let
// the raycast classify a component with one cast instead of one per kind.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class CanvasComponent : public Component {
 public:
  enum Role : std::uint8_t {
    kGraphic = 1,     // Graphic: drawn and hit-tested
    kGroup = 2,       // CanvasGroup
    kMask = 4,        // RectMask: clips its children
    kFilter = 8,      // RaycastFilter
    kCanvas = 16,     // Canvas
  };
  std::uint8_t CanvasRoles() const { return roles_; }

 protected:
  explicit CanvasComponent(std::uint8_t roles) : roles_(roles) {}

 private:
  std::uint8_t roles_;
};

}  // namespace engine
