/*
 * Opens the title form with a fresh view record and runs the quit question. The class keeps no
 * state: each call fetches the systems it needs at that moment. On the back key, ReturnUIMain
 * shows the dialog, and its answer goes through OnReturnClickCallback to the confirm step, which
 * asks the runtime to quit.
 */
#include "src/screens/title/MainViewSystem.h"

#include "engine/core/Runtime.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/screens/title/UIMain.h"
#include "src/screens/title/UIMainViewData.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

void MainViewSystem::ShowUIMain() {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[MainViewSystem] No form facade to show the title");
    return;
  }
  UIMainViewData view;
  // UIMain reads the lock state only from a record whose view state is 1; with another value it
  // would keep its previous lock state.
  view.ViewState = 1;
  const MarchingSystem* chapters = GameRegistry::Get<MarchingSystem>();
  // With no chapter system registered, the chapter screen counts as locked.
  view.MarchingLockState = chapters && chapters->Screen().IsMarchingUnlock();
  ui->ShowUIForms<UIMain>(view);
}

void MainViewSystem::ShowUIMainByEventComplete() { ShowUIMain(); }

void MainViewSystem::ReturnUIMain() {
  ::avg::GameCommonTextSystem* text = GameRegistry::Get<GameCommonTextSystem>();
  if (!text) {
    Log::Error("[MainViewSystem] No confirm dialog to ask whether to quit");
    return;
  }
  // The answer may come after this system has been rebuilt, so it is looked
  // up again when the player answers.
  text->ShowCommonUI(ENUM_COMMON_TEXTTYPE::ReturnTip, {}, nullptr, [](bool result, const std::any& data) {
    if (::avg::MainViewSystem* self = GameRegistry::Get<MainViewSystem>())
      self->OnReturnClickCallback(result, data);
  });
}

void MainViewSystem::OnReturnClickCallback(bool result, const std::any&) {
  if (result) OnReturnClickConfirmSuccess();
}

void MainViewSystem::OnReturnClickConfirmSuccess() {
  if (engine::Runtime* rt = engine::Runtime::Current()) rt->RequestQuit();
}

}  // namespace avg
