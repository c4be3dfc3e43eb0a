#include "src/screens/menu/GameQuickMenuSystem.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/screens/menu/UIQuickMenuModel.h"
#include "src/screens/menu/uiquickmenunew.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"

namespace avg {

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
  // The two windows' objects go away whole (with their own click areas), and
  // the full-screen click mask above them takes the next tap, wherever it
  // lands: it brings both back and is no advance tap.
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[GameQuickMenuSystem] No form facade to hide the story's windows");
    return;
  }
  ui->FreezeUI<UITalk>();
  ui->FreezeUI<UIMenuSet>();
  if (GameMaskSystem* mask = GameRegistry::Get<GameMaskSystem>()) mask->SetState(ENUM_MASK_STATE::HideUI);
  else Log::Error("[GameQuickMenuSystem] No click mask system; the hidden windows come back with no tap");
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
