#pragma once
// The choice form: up to four answer buttons placed by the number shown
// (at the template's "two/", "three/" or "four/" anchors), answers chosen
// in an earlier play in light blue, a full-screen mask behind them whose
// long press opens the quick menu, and the menu button. Taps go to the
// choice menu (MenuSetSystem); the form keeps no story state. Every element
// is optional, so a form without a template (the tests' plain form) still
// takes its answers.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace avg {

struct MenuSetViewModel;

class UIMenuSet : public BaseUIForm {
 public:
  static constexpr int kAnswers = 4;
  // The label colour of an answer chosen in an earlier play, and of the others.
  static constexpr engine::Color kSeenColor{0.4f, 0.8f, 1.0f, 1.0f};
  static constexpr engine::Color kNewColor = engine::Color::White();
  // A press on the mask held this long opens the quick menu.
  static constexpr float kLongPress = 0.5f;

  bool isOpenMask() const override { return false; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void Hiding() override;

  // Shows the page: hides every button, then shows and places the answers.
  void RefreshView(const MenuSetViewModel& page);

  // The answer handlers: ("Menu1", 0) to ("Menu4", 3) to the choice menu.
  void OnMenu1Click() { OnAnswer(0); }
  void OnMenu2Click() { OnAnswer(1); }
  void OnMenu3Click() { OnAnswer(2); }
  void OnMenu4Click() { OnAnswer(3); }
  void OnAnswer(int position);
  // The menu button: the in-game menu (UITalk::MenuOpener).
  void OnMenuClick();

  // The mask's quick-menu press (x in design pixels).
  void OnMaskButtonPointerDown(float x);
  void OnMaskButtonPointerUp();
  void OnMaskButtonLongPressComplete();
  // The quick menu's hide: the answers and the menu button go away until a
  // short press on the mask.
  void OnQuickMenuHideHandle();
  // Advances the press timer by the unscaled frame time.
  void TickPress(float deltaTime);
  bool IsPressing() const { return m_pressing; }

  // ---- what a test reads
  int ShownCount() const { return m_shown; }
  bool IsAnswerShown(int position) const;
  std::string AnswerText(int position) const;
  engine::Color AnswerColor(int position) const;
  engine::Vec3 AnswerPosition(int position) const;
  bool IsGroupHidden() const { return m_groupHidden; }

  std::array<engine::Ref<engine::Button>, kAnswers> BtnMenu;
  std::array<engine::Ref<engine::Text>, kAnswers> MenuText;
  engine::Ref<engine::Button> BtnMask;
  engine::Ref<engine::Button> BtnMenuButton;
  engine::Ref<engine::GameObject> menuGroupTransf;
  std::array<engine::Ref<engine::GameObject>, 2> Two;
  std::array<engine::Ref<engine::GameObject>, 3> Three;
  std::array<engine::Ref<engine::GameObject>, 4> Four;

 private:
  void SetGroupShown(bool shown);

  int m_shown = 0;
  bool m_groupHidden = false;
  bool m_pressing = false;
  bool m_longPressed = false;
  float m_pressTime = 0;
  float m_pressX = 0;
  engine::Vec3 mStart{};  // not read
  engine::Vec3 mEnd{};    // not read
};

}  // namespace avg
