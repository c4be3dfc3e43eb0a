/*
 * Finds a tab's parts by child name during construction and afterwards only switches its icon and
 * highlight. The button and its group hold plain pointers to each other, so neither may be used
 * once the other is gone. The click handler captures this object's address, so a button must stay
 * where it was built.
 */
#include "src/screens/settings/UISettingButton.h"

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/ui/ButtonSoundEffect.h"

namespace avg {

namespace {

engine::GameObject* Part(engine::GameObject& parent, std::string_view name) {
  engine::GameObject* child = parent.Find(name);
  // A missing part is logged and passed on as null; Show skips it, so the tab still works with the
  // parts it has.
  if (!child) Log::Error("[UISettingButton] \"{0}\" has no \"{1}\"", parent.Name(), name);
  return child;
}

void Show(const engine::Ref<engine::GameObject>& object, bool state) {
  if (engine::GameObject* o = object.Get()) o->SetActive(state);
}

}  // namespace

UISettingButton::UISettingButton(engine::GameObject& parent) : ParentTransf(&parent) {
  engine::GameObject* button = Part(parent, "button");
  BtnSetting = engine::Ref<engine::Button>(button ? button->GetComponent<engine::Button>() : nullptr);
  normalTransf = engine::Ref<engine::GameObject>(Part(parent, "normal"));
  highlightIcon = engine::Ref<engine::GameObject>(Part(parent, "icon"));
  highlightTransf = engine::Ref<engine::GameObject>(Part(parent, "highlight"));
  if (button) {
    if (!BtnSetting) Log::Error("[UISettingButton] \"{0}/button\" has no button", parent.Name());
    ButtonSoundEffect* sound = button->GetComponent<ButtonSoundEffect>();
    if (!sound) sound = button->AddComponent<ButtonSoundEffect>();
    sound->AddBtnClick([this] { OnClick(); });
  }
  Show(normalTransf, true);
  Show(highlightIcon, false);
  Show(highlightTransf, false);
}

void UISettingButton::OnClick() {
  // The group's list includes this button, so clearing must come before highlighting. With tabs A
  // and B, a click on B hides both highlights, runs the action, then lights B.
  if (Group) Group->ResetAll();
  if (ClickAction) ClickAction();
  SetActive(true);
}

void UISettingButton::Reset() { SetActive(false); }

void UISettingButton::SetActive(bool state) {
  Show(highlightIcon, state);
  Show(highlightTransf, state);
}

bool UISettingButton::IsHighlighted() const {
  const engine::GameObject* h = highlightTransf.Get();
  return h && h->ActiveSelf();
}

UISettingButtonGroup::UISettingButtonGroup(const std::vector<UISettingButton*>& buttons) {
  for (UISettingButton* button : buttons) {
    // Null entries are dropped here, so ResetAll can call each member unchecked.
    if (!button) continue;
    SettingButtonList.push_back(button);
    button->Group = this;
  }
}

void UISettingButtonGroup::ResetAll() {
  for (UISettingButton* button : SettingButtonList) button->Reset();
}

}  // namespace avg
