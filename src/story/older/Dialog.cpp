/*
 * Runs the text box and the name box of the older scene. Each box publishes itself through its
 * static instance in Start, looks up the text and background it was not given, and binds handlers
 * for setting changes that OnDestroy takes off again. A message shown at once goes straight to the
 * text, while the other path adds to talkDuration and starts waitTalkDone, which counts that time
 * down and then arms the next click wait.
 */
#include "src/story/older/Dialog.h"

#include <algorithm>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/state/Setting.h"
#include "src/story/mask/ClickMask.h"
#include "src/story/older/NameDialog.h"

namespace avg {

Dialog* Dialog::instance = nullptr;
NameDialog* NameDialog::instance = nullptr;

void ApplyOlderDialogAlpha(engine::Graphic* background) {
  if (!background) return;
  // Only the alpha is replaced: a setting of 40 gives 0.4, and anything above 100 ends at 1.
  engine::Color c = background->GetColor();
  c.a = std::clamp(Setting::GetValue("DlgAlpha") / 100.0f, 0.0f, 1.0f);
  background->SetColor(c);
}

void Dialog::Start() {
  instance = this;
  if (!typeEffect) typeEffect = Owner().GetComponentInChildren<engine::Text>(true);
  if (!background) background = Owner().GetComponent<engine::Graphic>();
  Setting::WhenSettingChanged("wordSpeed", SettingChangeFn::Bind<&Dialog::RefreshWordSpeed>(this));
  Setting::WhenSettingChanged("autoModeSpeed", SettingChangeFn::Bind<&Dialog::RefreshAutoSpeed>(this));
  Setting::WhenSettingChanged("dlgAlpha", SettingChangeFn::Bind<&Dialog::SetDialogAlpha>(this));
}

void Dialog::OnDestroy() {
  // The handlers are bound to this object, so each one added in Start has to come off before the
  // object goes.
  Setting::UnregistSettingChange("wordSpeed", SettingChangeFn::Bind<&Dialog::RefreshWordSpeed>(this));
  Setting::UnregistSettingChange("autoModeSpeed", SettingChangeFn::Bind<&Dialog::RefreshAutoSpeed>(this));
  Setting::UnregistSettingChange("dlgAlpha", SettingChangeFn::Bind<&Dialog::SetDialogAlpha>(this));
  // Another box may have taken over instance since Start, so it is cleared only while it still
  // points here.
  if (instance == this) instance = nullptr;
}

// The result lies in 1..21: a setting of 50 gives 5 + 1 = 6, and the added 1 keeps the speed above
// zero at the lowest setting.
void Dialog::RefreshWordSpeed() { wordSpeed = std::clamp(Setting::GetValue("wordSpeed") * 0.1f, 0.0f, 20.0f) + 1.0f; }

// A setting of 75 gives 0.75, which waitTalkDone turns into a click wait of 0.25 seconds in
// automatic mode.
void Dialog::RefreshAutoSpeed() { autoSpeed = std::clamp(Setting::GetValue("autoModeSpeed") * 0.01f, 0.0f, 1.0f); }

void Dialog::SetDialogAlpha() { ApplyOlderDialogAlpha(background.Get()); }

void Dialog::SetMessage(std::string_view content, bool ime) {
  CurrentTalking = std::string(content);
  if (ime) {
    if (engine::Text* text = typeEffect.Get()) text->SetText(std::string(content));
    return;
  }
  IsTyping = true;
  talkDuration += 1;
  ClickMask::WhenClick([this] { OnClickWindow(); }, talkDuration, this);
  StartRoutine(waitTalkDone());
}

engine::Routine Dialog::waitTalkDone() {
  while (talkDuration > 0) {
    // With no current runtime the step is 0, so the count stands still until there is one.
    talkDuration -= engine::Runtime::Current() ? engine::Runtime::Current()->DeltaTime() : 0.0f;
    co_await engine::NextFrame{};
  }
  ClickMask::WhenClick([this] { OnClickWindow(); }, Setting::IsAutoMode() ? 1.0f - autoSpeed : 1.0f, this);
}

// --- NameDialog --------------------------------------------------------------

void NameDialog::Start() {
  instance = this;
  if (!typeEffect) typeEffect = Owner().GetComponentInChildren<engine::Text>(true);
  if (!background) background = Owner().GetComponent<engine::Graphic>();
  ClearCounter();
  Setting::WhenSettingChanged("dlgAlpha", SettingChangeFn::Bind<&NameDialog::SetDialogAlpha>(this));
}

void NameDialog::OnDestroy() {
  Setting::UnregistSettingChange("dlgAlpha", SettingChangeFn::Bind<&NameDialog::SetDialogAlpha>(this));
  if (instance == this) instance = nullptr;
}

void NameDialog::SetMessage(std::string_view name, bool ime) {
  // Names have no delayed path: without ime the call changes nothing.
  if (!ime) return;
  if (engine::Text* text = typeEffect.Get()) text->SetText(std::string(name));
}

void NameDialog::SetDialogAlpha() { ApplyOlderDialogAlpha(background.Get()); }

void NameDialog::ClearCounter() {
  if (engine::Text* text = counter.Get()) text->SetText("");
}

}  // namespace avg
