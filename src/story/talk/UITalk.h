#pragma once
// The talk window: shows one line in the layout of its talk type (CG,
// Normal, Memory or centre text), types it out over the typing time of the
// text speed and turns taps into "finish the typing" or "complete the
// line". It keeps no story state: typing end and taps go to the talk
// system. Every element is optional, so a window without a template (the
// tests' plain form) still types and completes its lines.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "src/story/talk/TypeWriter.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace avg {

struct TalkViewModel;

class UITalk : public BaseUIForm {
 public:
  bool isOpenMask() const override { return false; }
  bool isAutoClear() const override { return true; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void Hiding() override;

  // Shows a page: a clearing page empties the texts and keeps the layout;
  // a line is shown whole at once before a choice and in the skip modes,
  // otherwise it types.
  void RefreshView(const TalkViewModel& page);
  void ClearView();
  void HideView();
  // Advances the typing by the scaled frame time.
  void Tick(float deltaTime);
  // A short tap on the window: shows a hidden window again, else finishes
  // the typing, else completes the line.
  void OnTap();
  // The window's own hide: the group and both buttons go away until a tap on
  // the window, which brings back the glossary button only for a line with
  // glossary words. (The quick menu's hide button sets the whole window
  // aside instead, and the click mask brings it back.)
  void OnQuickMenuHideHandle();
  // The talk system's completion hook: a typing still playing is finished.
  void TextTweenComplete();
  void ResetTextTweenState();

  // A press on the click area: held kLongPress seconds it opens the quick
  // menu on a shown line (on the side of the press) or finishes the typing
  // of one still typing; the release after a long press is no tap.
  static constexpr float kLongPress = 0.5f;
  // Frame times summed in single precision fall a hair short of a whole
  // number of frames (fifty 0.01 s steps make 0.4999998 s), so the press
  // timers forgive this much.
  static constexpr float kPressSlack = 1e-4f;
  static bool IsLongPress(float pressTime) { return pressTime + kPressSlack >= kLongPress; }
  // A long press left of this x (screen pixels) opens the quick menu on the
  // left: a fixed half of the 1280-pixel screen, not the window's width.
  static constexpr float kQuickMenuSplitX = 640;
  void OnMaskButtonPointerDown(float x);
  void OnMaskButtonPointerUp();
  void OnMaskButtonLongPressComplete(float x);
  // The click of the click area: a tap unless a long press came first.
  void OnClickAreaClick();
  void OnMenuClick();
  // The quick menu and the in-game menu are screens above the story: the
  // wiring sets these (left: the press was on the left half), and the run's
  // end empties them.
  static inline std::function<void(bool left)> QuickMenuOpener;
  static inline std::function<void()> MenuOpener;
  bool IsPressing() const { return m_pressing; }

  bool IsTyping() const { return m_typing.IsPlaying(); }
  float TypingLeft() const { return m_typing.Left(); }
  const std::string& ShownName() const { return m_name; }
  const std::string& ShownContent() const { return m_content; }
  // The layout shown: a type without a panel of its own shows as Normal.
  std::int32_t Layout() const { return m_layout; }
  // The alpha last given to the panel backgrounds (DialogAlpha / 100).
  float PanelAlpha() const { return m_alpha; }
  bool IsGroupHidden() const { return m_groupHidden; }
  // Whether the menu button is meant to be shown (hidden while menus are
  // restricted).
  bool MenuButtonShown() const { return m_menuShown; }

  // The layouts, by talk type.
  static constexpr std::int32_t kLayoutCenter = -1;
  static constexpr std::int32_t kLayoutCG = 0;
  static constexpr std::int32_t kLayoutNormal = 1;
  static constexpr std::int32_t kLayoutMemory = 2;

  struct Panel {
    engine::Ref<engine::GameObject> node;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::GameObject> plate;  // none for CG and centre
    engine::Ref<engine::Image> plateBackground;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> text;
  };

  engine::Ref<engine::Button> m_BtnClick;
  engine::Ref<engine::Button> m_BtnDictionary;
  engine::Ref<engine::Button> m_BtnMenu;
  engine::Ref<engine::GameObject> m_Group;
  Panel m_Normal, m_Memory, m_CG, m_Center;

 private:
  void OnTextTweenComplete();
  Panel* PanelOf(std::int32_t layout);
  void ShowLayout(std::int32_t layout);
  void SetMenuButton();

  TextTyping m_typing;
  std::string m_name;
  std::string m_content;
  std::int32_t m_layout = kLayoutNormal;
  float m_alpha = 1;
  bool m_groupHidden = false;
  bool m_hasDic = false;
  bool m_menuShown = true;
  bool m_pressing = false;
  bool m_longPressed = false;
  float m_pressTime = 0;
  float m_pressX = 0;
};

}  // namespace avg
