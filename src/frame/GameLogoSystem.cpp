/*
 * Links the logo form to the process flow: one method opens the form, the other switches to the
 * PreLoad process. Each checks for a live registry owner and its component, and otherwise logs an
 * error and changes nothing.
 */
#include "src/frame/GameLogoSystem.h"

#include "engine/core/Log.h"
#include "src/frame/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/ProcessComponent.h"
#include "src/screens/uilogo.h"
#include "src/ui/UIComponent.h"

namespace avg {

void GameLogoSystem::LogoSysComplete() {
  ProcessComponent* process = GameEntry::GEInstance() ? GameEntry::Process() : nullptr;
  if (!process) {
    engine::Log::Error("[GameLogoSystem] No process component: the logo cannot move on to the preload");
    return;
  }
  process->ChangeProcess(static_cast<int>(ENUM_PROCESSTYPE::PreLoad));
}

void GameLogoSystem::ShowLogoUI() {
  UIComponent* ui = GameEntry::GEInstance() ? GameEntry::UI() : nullptr;
  if (!ui) {
    engine::Log::Error("[GameLogoSystem] No form facade: the logo form cannot open");
    return;
  }
  ui->ShowUIForms<uilogo>();
}

}  // namespace avg
