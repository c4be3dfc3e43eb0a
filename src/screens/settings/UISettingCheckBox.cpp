/*
 * Keeps a check box's state in the active flag of its icon object, with no second copy, so a
 * refresh through SetState and a click write the same place. Boxes and groups point at each other
 * without owning. The click handler captures the box's address, so the box must not move.
 */
#include "src/screens/settings/UISettingCheckBox.h"

#include <string>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/ui/ButtonSoundEffect.h"

namespace avg {

UISettingCheckBox::UISettingCheckBox(engine::GameObject& owner, std::string_view iconName) {
  BtnState = engine::Ref<engine::Button>(owner.GetComponent<engine::Button>());
  if (!BtnState) Log::Error("[UISettingCheckBox] \"{0}\" has no button", owner.Name());
  engine::GameObject* icon = owner.Find(iconName);
  if (!icon) Log::Error("[UISettingCheckBox] \"{0}\" has no \"{1}\"", owner.Name(), std::string(iconName));
  TransfStateIcon = engine::Ref<engine::GameObject>(icon);
  ButtonSoundEffect* sound = owner.GetComponent<ButtonSoundEffect>();
  if (!sound) sound = owner.AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick([this] { OnBtnClick(); });
}

void UISettingCheckBox::OnBtnClick() {
  // In a group of two, clicking the second hides both icons and then shows the second. A box
  // without a group clears nothing, and no click ends with its own icon hidden.
  if (Group) Group->ResetAll();
  if (ClickAction) ClickAction();
  SetState(true);
}

void UISettingCheckBox::Reset() { SetState(false); }

void UISettingCheckBox::SetState(bool state) {
  if (engine::GameObject* icon = TransfStateIcon.Get()) icon->SetActive(state);
}

bool UISettingCheckBox::IsOn() const {
  const engine::GameObject* icon = TransfStateIcon.Get();
  // A box whose icon was not found reads as off, even after SetState(true).
  return icon && icon->ActiveSelf();
}

UISettingCheckBoxGroup::UISettingCheckBoxGroup(const std::vector<UISettingCheckBox*>& boxes) {
  for (UISettingCheckBox* box : boxes) {
    if (!box) continue;
    CheckBoxList.push_back(box);
    box->Group = this;
  }
}

void UISettingCheckBoxGroup::ResetAll() {
  for (UISettingCheckBox* box : CheckBoxList) box->Reset();
}

}  // namespace avg
