/*
 * Shows the logo form on entry, through showLogoForm when that is connected and otherwise through
 * the UI component, and force-unloads the form before the base class ends the process.
 */
#include "src/frame/ProcessLogo.h"

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameEntry.h"
#include "src/screens/uilogo.h"
#include "src/ui/UIComponent.h"

namespace avg {

int ProcessLogo::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::Logo); }

void ProcessLogo::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  if (showLogoForm) {
    showLogoForm();
    return;
  }
  if (UIComponent* ui = GameEntry::UI()) ui->ShowUIForms<uilogo>();
}

std::any ProcessLogo::OnDispose() {
  if (UIComponent* ui = GameEntry::UI()) ui->ForceUnloadUI("uilogo");
  ProcessBase::OnDispose();
  return {};
}

}  // namespace avg
