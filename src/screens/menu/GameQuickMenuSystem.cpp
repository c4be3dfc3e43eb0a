#include "src/screens/menu/GameQuickMenuSystem.h"

#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/screens/menu/UIQuickMenuModel.h"
#include "src/screens/menu/uiquickmenunew.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// A form counts as shown while the state machine shows it and its object is up.
bool Shown(const BaseUIForm* form) {
  const engine::GameObject* object = form ? form->transform() : nullptr;
  return form && form->isActive() && object && object->ActiveInHierarchy();
}

}  // namespace

void GameQuickMenuSystem::StartTime(float posx, PressHandler onComplete, Handler onHide) {
  PressTime_ = 0;
  isPress = true;
  pressPosX = posx;
  pressComplete = std::move(onComplete);
  hideHandle = std::move(onHide);
}

void GameQuickMenuSystem::StopTime() {
  isPress = false;
  PressTime_ = 0;
}

void GameQuickMenuSystem::Update(float deltaTime) {
  if (!isPress) return;
  // Timing goes on after the handler ran, so the release still reads a long
  // press and is not taken for a tap.
  PressTime_ += deltaTime;
  if (pressComplete && IsLongPress(PressTime_)) {
    PressHandler handler = std::move(pressComplete);
    pressComplete = nullptr;
    handler(pressPosX);
  }
}

void GameQuickMenuSystem::ShowForm(bool isleft, int viewType) {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[GameQuickMenuSystem] No form facade to show the quick menu");
    return;
  }
  lastLeft = isleft;
  UIQuickMenuModel model;
  model.isLeft = isleft;
  model.ViewType = viewType;
  ui->ShowUIForms<uiquickmenunew>(model);
}

void GameQuickMenuSystem::OpenUIQuickMenu(bool isleft) {
  ShowForm(isleft, static_cast<int>(ENUM_QUICKMENU_VIEWTYPE::fold));
}

void GameQuickMenuSystem::CloseQuickMenuForm() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<uiquickmenunew>();
}

void GameQuickMenuSystem::OnHideEvent() {
  // Each window hides its own panels and keeps its full-screen click area,
  // so the next tap on it only brings it back (it is no advance tap).
  if (TalkSystem* talk = GameRegistry::Get<TalkSystem>())
    if (UITalk* window = talk->Window(); Shown(window)) window->OnQuickMenuHideHandle();
  if (MenuSetSystem* menus = GameRegistry::Get<MenuSetSystem>())
    if (UIMenuSet* form = menus->Form(); Shown(form)) form->OnQuickMenuHideHandle();
}

void GameQuickMenuSystem::ShowUIQuickMenu() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  const GameMenuSetting* settings = data ? data->GetgameMenuSetting() : nullptr;
  if (settings && settings->isQuickMenuShow) ShowForm(lastLeft, static_cast<int>(ENUM_QUICKMENU_VIEWTYPE::unfold));
}

void GameQuickMenuSystem::HideUIQuickMenu() {
  if (!isUnfold) return;
  ShowForm(lastLeft, static_cast<int>(ENUM_QUICKMENU_VIEWTYPE::hide));
  isUnfold = false;
}

void GameQuickMenuSystem::CloseUIQuickMenu() {
  CloseQuickMenuForm();
  isUnfold = false;
}

void GameQuickMenuSystem::ChangeFoldState() {
  isUnfold = !isUnfold;
  ShowForm(lastLeft, static_cast<int>(isUnfold ? ENUM_QUICKMENU_VIEWTYPE::unfold : ENUM_QUICKMENU_VIEWTYPE::fold));
}

}  // namespace avg
