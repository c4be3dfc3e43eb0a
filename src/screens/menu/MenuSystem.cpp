#include "src/screens/menu/MenuSystem.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/IProcessTransfer.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "src/ui/GameCommonTextSystem.h"

namespace avg {

void MenuSystem::CloseUIMenu() {
  GameCommonTextSystem* text = GameRegistry::Get<GameCommonTextSystem>();
  if (!text) {
    Log::Error("[MenuSystem] No confirm dialog to ask whether to return to the title");
    return;
  }
  // The answer may come after this system has been rebuilt, so it is looked
  // up again when the player answers.
  text->ShowCommonUI(ENUM_COMMON_TEXTTYPE::GameReturnMainConfirm, {}, nullptr, [](bool result, const std::any& data) {
    if (MenuSystem* self = GameRegistry::Get<MenuSystem>()) self->OnReturnClickCallback(result, data);
  });
}

void MenuSystem::OnReturnClickCallback(bool result, const std::any&) {
  if (result) OnReturnClickConfirmSuccess();
}

void MenuSystem::OnReturnClickConfirmSuccess() {
  IProcessTransfer* transfers = IProcessTransfer::Current();
  if (!transfers) {
    Log::Error("[MenuSystem] No process transfer to return to the title");
    return;
  }
  transfers->DungeonTransferToHome();
}

}  // namespace avg
