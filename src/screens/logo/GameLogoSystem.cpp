/*
 * Two separate entry points of the logo step, one leaving it and one opening its form. Each looks
 * up what it needs at call time, and logs and returns if that is absent.
 */
#include "src/screens/logo/GameLogoSystem.h"

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcessManager.h"
#include "src/screens/logo/uilogo.h"
#include "src/ui/UIComponent.h"

namespace avg {

void GameLogoSystem::LogoSysComplete() {
  IProcessManager* process = GameFrameEntry::FindModule<IProcessManager>();
  if (!process) {
    Log::Plain::Error("[GameLogoSystem] No process manager: the logo cannot move on to the preload");
    return;
  }
  // The logo form calls in here after its last picture, and this change can unload it.
  process->ChangeProcess(static_cast<int>(ENUM_PROCESSTYPE::PreLoad));
}

void GameLogoSystem::ShowLogoUI() {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Plain::Error("[GameLogoSystem] No form facade: the logo form cannot open");
    return;
  }
  ui->ShowUIForms<uilogo>();
}

}  // namespace avg
