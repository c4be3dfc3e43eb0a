/*
 * Unfreezes the forms through UIComponent, or logs when none is registered, and completes in both
 * cases.
 */
#include "src/story/commands/UIUnFreezeAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/ui/UIComponent.h"

namespace avg {

void UIUnFreezeAction::Do() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->UnFreezeUI();
  else Log::Error("UIUnFreezeAction: no forms to unfreeze");
  PassThroughAction::Do();
}

}  // namespace avg
