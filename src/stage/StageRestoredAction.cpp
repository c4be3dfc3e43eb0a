/*
 * Ties a hide to its later show by one number: HideStage stores what the canvas returned, and Do
 * hands that same number back to it.
 */
#include "src/stage/StageRestoredAction.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"

namespace avg {

StageRestoredAction::StageRestoredAction(int hold) : hold(hold) { args = std::to_string(hold); }

std::unique_ptr<StageRestoredAction> StageRestoredAction::HideStage() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  // Checked before anything is hidden, so a null result means there is no step to wait for.
  if (!canvas || !canvas->BaseTransf()) return nullptr;
  return std::make_unique<StageRestoredAction>(canvas->HideUntilRestored());
}

void StageRestoredAction::Do() {
  Log::Plain::Debug(engine::Format("StageRestoredAction: Do ({0})", args));
  if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>()) canvas->ShowRestored(hold);
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
