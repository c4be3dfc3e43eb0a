#include "src/story/commands/ReturnAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/IProcessTransfer.h"

namespace avg {

void ReturnAction::Do() {
  // A jump named before the return belongs to the play that ends here; left
  // pending, it would redirect the first function of the next game.
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (GameGlobalData* globals = data ? data->GameGlobalData() : nullptr) {
    globals->JumpFuncName.clear();
    globals->JumpScriptName.clear();
  }
  if (IProcessTransfer* transfer = IProcessTransfer::Current()) transfer->DungeonTransferToHome();
  else Log::Error("ReturnAction: no process transfer; the story cannot return to the title");
  PassThroughAction::Do();
}

}  // namespace avg
