/*
 * Shows a group of quick actions at one side of the screen, chosen by the page data. Collect
 * resolves and binds the template's parts; Display and Redisplay both call Place, which moves the
 * whole group under the left or right anchor. The button handlers pass their action to systems
 * from the registry and then call Close, whether or not the system was found.
 */
#include "src/screens/menu/uiquickmenunew.h"

#include <functional>
#include <string_view>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/screens/menu/GameQuickMenuSystem.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/menu/UIQuickMenuModel.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/backlog/GameHistorySystem.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/FormParts.h"

namespace avg {

namespace {

// No deep search is asked for here, so nested parts are addressed by their path from the root,
// such as "group/btnhistory/highlight".
constexpr FormParts kParts{.missingChild = "[uiquickmenunew] The template has no \"{0}\" with its part"};

// Through the button's sound companion (added, silent, when the template has
// none), so the sound plays after the handler.
void BindWithSound(engine::Button* btn, std::function<void()> handler) {
  // A missing button is skipped, so the remaining ones still get their handlers.
  if (!btn) return;
  ButtonSoundEffect* sound = btn->Owner().GetComponent<ButtonSoundEffect>();
  if (!sound) sound = btn->Owner().AddComponent<ButtonSoundEffect>();
  sound->AddBtnClick(std::move(handler));
}

}  // namespace

void uiquickmenunew::Collect() {
  CurrentUIType().UIForms_Type = UIFormType::QuickMenu;
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  engine::GameObject* root = transform();
  if (!root) return;
  m_btnTouchArea = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "TouchArea"));
  // No handler is bound to the touch area, and it is switched off so that it cannot take presses
  // meant for the buttons or the mask.
  if (engine::Button* touch = m_btnTouchArea.Get()) touch->Owner().SetActive(false);
  m_btnMask = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "mask"));
  m_rootTransf = root->Find("group");
  if (!m_rootTransf) Log::Error("[uiquickmenunew] The template has no \"group\"");
  // These paths are resolved while "group" still stands where the template put it. Place later
  // moves it under an anchor, after which the same paths would no longer match, so the references
  // are kept.
  m_btnHistory = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "group/btnhistory"));
  m_btnRead = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "group/read"));
  m_btnForce = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "group/force"));
  m_btnHide = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "group/hide"));
  m_btnAuto = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "group/auto"));
  m_imgHistoryHighlight = engine::Ref<engine::Image>(kParts.Part<engine::Image>(root, "group/btnhistory/highlight"));
  _leftRoot = root->Find("left");
  _rightRoot = root->Find("right");
  if (!_leftRoot || !_rightRoot) Log::Error("[uiquickmenunew] The template lacks the \"left\" or \"right\" anchor");

  // The form lives as long as its object, and the handlers only run from
  // clicks on that object, so they may hold the form itself.
  if (engine::Button* mask = m_btnMask.Get()) mask->OnClick().AddListener([this] { OnMaskClick(); });
  BindWithSound(m_btnHistory.Get(), [this] { OnHistoryClick(); });
  BindWithSound(m_btnRead.Get(), [this] { OnReadClick(); });
  BindWithSound(m_btnForce.Get(), [this] { OnForceClick(); });
  BindWithSound(m_btnHide.Get(), [this] { OnHideClick(); });
  BindWithSound(m_btnAuto.Get(), [this] { OnAutoClick(); });
}

void uiquickmenunew::Display() {
  BaseUIForm::Display();
  Place();
}

void uiquickmenunew::Redisplay() {
  BaseUIForm::Redisplay();
  // The page data may name the other side by now, so the position is worked out again.
  Place();
}

void uiquickmenunew::Place() {
  // The pointer form of any_cast yields null, and does not throw, when the data is empty or holds
  // another type; the group then goes to the right anchor.
  const UIQuickMenuModel* model = std::any_cast<UIQuickMenuModel>(&data);
  const bool left = model && model->isLeft;
  engine::GameObject* group = m_rootTransf.Get();
  engine::GameObject* anchor = left ? _leftRoot.Get() : _rightRoot.Get();
  // When the chosen anchor is missing the group stays where it was; the other anchor is not tried.
  if (!group || !anchor) return;
  group->SetParent(anchor, false);
  // With its offset zeroed the group takes its place from the anchor alone, so moving an anchor in
  // the template moves the buttons.
  group->SetAnchoredPosition({0, 0});
}

bool uiquickmenunew::IsOnLeft() const {
  const engine::GameObject* group = m_rootTransf.Get();
  // The answer comes from the actual parent, not from the page data. Testing the left anchor for
  // null keeps a group without a parent from matching a missing anchor.
  return group && _leftRoot.Get() && group->Parent() == _leftRoot.Get();
}

void uiquickmenunew::Close() {
  // Closing goes through the quick menu system when there is one; the direct close is the
  // fallback, so the form can still be dismissed without it.
  if (GameQuickMenuSystem* quick = GameRegistry::Get<GameQuickMenuSystem>()) quick->CloseQuickMenuForm();
  else CloseUIForm();
}

void uiquickmenunew::OnHistoryClick() {
  // The back-log refuses by itself while menus are restricted.
  if (GameHistorySystem* history = GameRegistry::Get<GameHistorySystem>()) history->OpenHistoryView();
  else Log::Error("[uiquickmenunew] No back-log system to open the back-log");
  Close();
}

void uiquickmenunew::OnReadClick() {
  // The stored skip kind changes even when the mode cannot (a skip or the
  // pause already holds).
  if (GameSettingSystem* settings = GameRegistry::Get<GameSettingSystem>()) settings->ChangeGameSpeedRead();
  // ChangeSpeedMode is not told which kind of skip was chosen, so the kind has to be stored before
  // this call.
  if (AVGSpeedModeSystem* modes = GameRegistry::Get<AVGSpeedModeSystem>()) modes->ChangeSpeedMode();
  Close();
}

void uiquickmenunew::OnForceClick() {
  // The same two steps as in OnReadClick, in the same order, with the force kind stored instead.
  if (GameSettingSystem* settings = GameRegistry::Get<GameSettingSystem>()) settings->ChangeGameSpeedForce();
  if (AVGSpeedModeSystem* modes = GameRegistry::Get<AVGSpeedModeSystem>()) modes->ChangeSpeedMode();
  Close();
}

void uiquickmenunew::OnAutoClick() {
  if (AVGSpeedModeSystem* modes = GameRegistry::Get<AVGSpeedModeSystem>()) modes->ChangeAutoMode();
  Close();
}

void uiquickmenunew::OnHideClick() {
  // What gets hidden is decided in OnHideEvent; without a quick menu system this button only
  // closes the form.
  if (GameQuickMenuSystem* quick = GameRegistry::Get<GameQuickMenuSystem>()) quick->OnHideEvent();
  Close();
}

void uiquickmenunew::OnMaskClick() { Close(); }

// Full alpha shows the highlight during the press; OnHistoryClickUp takes it away again.
void uiquickmenunew::OnHistoryClickDown() {
  if (engine::Image* image = m_imgHistoryHighlight.Get()) image->SetAlpha(1);
}

void uiquickmenunew::OnHistoryClickUp() {
  if (engine::Image* image = m_imgHistoryHighlight.Get()) image->SetAlpha(0);
  // This runs the whole click action, including Close. Binding it beside the click handler from
  // Collect would run that action twice for one tap.
  OnHistoryClick();
}

}  // namespace avg
