/*
 * Leaves a function name in the run-time globals as the pending jump and completes through the
 * base class; a script name already pending there is left as it is.
 */
#include "src/story/commands/DoCodeAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"

namespace avg {

void DoCodeAction::Do() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (GameGlobalData* globals = data ? data->GameGlobalData() : nullptr) {
    globals->JumpFuncName = m_func;
  } else {
    Log::Error("DoCodeAction: no run-time globals; the jump to {0} is dropped", m_func);
  }
  PassThroughAction::Do();
}

}  // namespace avg
