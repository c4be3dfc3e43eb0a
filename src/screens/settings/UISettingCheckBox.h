#pragma once
// A check box of the settings form and its group: the state shows as one
// icon, visible or hidden. A click clears every member's icon in the group,
// runs the click action, then shows its own icon (also when it already
// showed: the action runs again).
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace avg {

class UISettingCheckBoxGroup;

class UISettingCheckBox {
 public:
  // Uses the button on `owner` and its child `iconName`; binds the click
  // through the object's sound companion.
  UISettingCheckBox(engine::GameObject& owner, std::string_view iconName);

  void AddAction(std::function<void()> action) { ClickAction = std::move(action); }
  void OnBtnClick();
  // Hides the icon.
  void Reset();
  // Shows (true) or hides (false) the icon.
  void SetState(bool state);
  bool IsOn() const;

  engine::Ref<engine::Button> BtnState;
  engine::Ref<engine::GameObject> TransfStateIcon;
  UISettingCheckBoxGroup* Group = nullptr;
  std::function<void()> ClickAction;
};

class UISettingCheckBoxGroup {
 public:
  explicit UISettingCheckBoxGroup(const std::vector<UISettingCheckBox*>& boxes);
  void ResetAll();

  std::vector<UISettingCheckBox*> CheckBoxList;
};

}  // namespace avg
