/*
 * Drives the indicator form through its page data: showing and hiding both go through Send, which
 * hands over a new UILoadingModel, while CloseUI closes the form itself. StartShowUI resets the
 * clock that Update advances and EndShowUI reads.
 */
#include "src/screens/loading/UIPreloadingSystem.h"

#include <cmath>

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/screens/loading/UILoadingModel.h"
#include "src/screens/loading/uiloading.h"
#include "src/ui/UIComponent.h"

namespace avg {
namespace {

UIComponent* Forms() {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) Log::Plain::Error("[UIPreloadingSystem] there is no form facade for the loading indicator");
  return ui;
}

}  // namespace

void UIPreloadingSystem::OpenUI() { Send(false); }

void UIPreloadingSystem::ShowUI() { Send(true); }

void UIPreloadingSystem::HideUI() { Send(false); }

void UIPreloadingSystem::CloseUI() {
  if (UIComponent* ui = Forms()) ui->CloseUIForm<uiloading>();
}

void UIPreloadingSystem::StartShowUI() {
  isStart = true;
  tempTime = 0;
}

void UIPreloadingSystem::EndShowUI() {
  isStart = false;
  if (tempTime > kShowDelay) {
    tempTime = 0;
    HideUI();
  }
}

void UIPreloadingSystem::Update(float deltaTime) {
  if (!isStart) return;
  // A NaN added to tempTime would make every later comparison false until the next StartShowUI.
  if (!std::isfinite(deltaTime) || deltaTime < 0) {
    Log::Plain::Error(engine::Format("[UIPreloadingSystem] frame time {0} skipped", deltaTime));
    return;
  }
  tempTime += deltaTime;
  // With frames of 0.06 s, the first shows nothing and the second, at 0.12, passes the limit.
  if (tempTime > kShowDelay) ShowUI();
}

void UIPreloadingSystem::Send(bool isShow) {
  if (UIComponent* ui = Forms()) ui->ShowUIForms<uiloading>(UILoadingModel{isShow});
}

}  // namespace avg
