#pragma once
// A tab button of the settings form and its group. The button shows its
// normal look always; its highlighted look ("highlight" and "icon") lies
// over it. A click clears the look of every member of the group, runs the
// click action, and only then highlights the clicked member, so a refresh
// the action triggers is followed by the member's own highlight.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace avg {

class UISettingButtonGroup;

class UISettingButton {
 public:
  // Finds "button", "normal", "icon" and "highlight" under `parent` and
  // binds the click through the button's sound companion.
  explicit UISettingButton(engine::GameObject& parent);

  void AddAction(std::function<void()> action) { ClickAction = std::move(action); }
  void OnClick();
  // Hides "icon" and "highlight".
  void Reset();
  // Shows (true) or hides (false) "icon" and "highlight" together.
  void SetActive(bool state);
  bool IsHighlighted() const;

  engine::Ref<engine::Button> BtnSetting;
  engine::Ref<engine::GameObject> normalTransf;
  engine::Ref<engine::GameObject> highlightTransf;
  engine::Ref<engine::GameObject> highlightIcon;
  UISettingButtonGroup* Group = nullptr;
  engine::Ref<engine::GameObject> ParentTransf;
  std::function<void()> ClickAction;
};

class UISettingButtonGroup {
 public:
  // Takes the members in order and makes itself their group.
  explicit UISettingButtonGroup(const std::vector<UISettingButton*>& buttons);
  void ResetAll();

  std::vector<UISettingButton*> SettingButtonList;
};

}  // namespace avg
