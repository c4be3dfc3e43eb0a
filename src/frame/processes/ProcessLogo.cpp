#include "src/frame/processes/ProcessLogo.h"

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/Log.h"
#include "src/frame/GameEntry.h"
#include "src/screens/logo/uilogo.h"
#include "src/ui/UIComponent.h"

namespace avg {

int ProcessLogo::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::Logo); }

void ProcessLogo::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  UIComponent* ui = GameEntry::UI();
  if (!ui) return;
  // Only the form moves the flow on; a logo that cannot load must not leave
  // the start-up on a black screen.
  WatchFormLoad(BaseUIForm::KeyOf(typeid(uilogo)), [] {
    Log::Plain::Error("ProcessLogo: the logo form uilogo cannot load; the start-up goes on to the preload");
    ChangeTo(static_cast<int>(ENUM_PROCESSTYPE::PreLoad));
  });
  ui->ShowUIForms<uilogo>();
}

std::any ProcessLogo::OnDispose() {
  if (UIComponent* ui = GameEntry::UI()) ui->ForceUnloadUI<uilogo>();
  ProcessBase::OnDispose();
  return {};
}

}  // namespace avg
