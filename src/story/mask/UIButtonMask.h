#pragma once
// The full-screen click mask's component (on the mask object, which carries
// a button): it is the object's raycast filter, so the mask catches a tap
// only while the mask state is not None (in None every tap reaches what lies
// below), and it hands a caught tap to GameMaskSystem.
#include "engine/canvas/RaycastFilter.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace avg {

class UIButtonMask : public engine::RaycastFilter {
 public:
  // Finds the button on the same object and listens to its clicks.
  void Start() override;
  // The mask button's click.
  void OnBtnMaskClick();
  // Accepts a tap only while a game system manager with its mask system
  // exists and the state catches taps.
  bool IsRaycastLocationValid(engine::Vec2 screenPoint, engine::Vec2 localPoint) const override;

  engine::Ref<engine::Button> m_BtnMask;
};

}  // namespace avg
