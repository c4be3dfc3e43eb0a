#include "src/story/commands/EndFunctionAction.h"

#include <string>
#include <utility>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/IProcessTransfer.h"

namespace avg {

void EndFunctionAction::Do() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (data) data->UpdateReadState();
  PassThroughAction::Do();
  GameGlobalData* globals = data ? data->GameGlobalData() : nullptr;
  if (!globals) return;
  // Both names are taken before the transfer, so the next function starts
  // with no jump pending; a script name left without a function (a jump
  // command without "func") would otherwise redirect a later jump.
  const std::string func = std::exchange(globals->JumpFuncName, std::string());
  const std::string script = std::exchange(globals->JumpScriptName, std::string());
  if (func.empty()) return;
  IProcessTransfer* transfer = IProcessTransfer::Current();
  if (!transfer) {
    Log::Error("EndFunctionAction: no process transfer; the jump to {0} is dropped", func);
    return;
  }
  if (script.empty()) transfer->DungeonTransferToDungeonByFunc(func);
  else transfer->DungeonTransferToDungeonByScriptAndFunc(script, func);
}

}  // namespace avg
