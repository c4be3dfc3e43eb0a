#pragma once
// The mode badge: shows which advance mode is on while it is not normal;
// a tap on it returns to normal. Until its art exists the "ModeImg" child
// names the mode in text ("Auto", "Force", "Read").
//
// The framework sizes every form's root to the screen, so the template's
// root spans the screen and draws and takes nothing: taps beside the badge
// reach the talk window below. The badge is the root's child "BtnMask" at
// the top right, below the talk window's menu button and above the quick
// menu's right-hand column.
#include <string>

#include "engine/core/Ref.h"
#include "src/story/runner/ENUM_SPEEDMODE.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace avg {

struct SpeedModeViewModel {
  ENUM_SPEEDMODE SpeedMode = ENUM_SPEEDMODE::Normal;
};

class UISpeedMode : public BaseUIForm {
 public:
  bool isOpenMask() const override { return false; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  // The picture the badge shows: "Auto", "Force", "Read", or "" before any.
  const std::string& SpriteName() const { return m_sprite; }
  // Picture name of a mode; "" for a mode that leaves the picture as it is.
  static const char* SpriteOf(ENUM_SPEEDMODE mode);

  engine::Ref<engine::Button> m_BtnMask;
  engine::Ref<engine::Text> m_Sc;

 private:
  void Refresh();
  std::string m_sprite;
};

}  // namespace avg
