/*
 * Splits its text into a script and a function name at construction and, when run, writes both
 * into the run-time globals as the pending jump.
 */
#include "src/story/commands/JumpToFunctionInFile.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"

namespace avg {

JumpToFunctionInFile::JumpToFunctionInFile(std::string_view text) {
  args = std::string(text);
  sd = AVGUtils::str2dict(text);
  // A missing key leaves its member empty; Do still writes that empty value, so a text with only
  // "func" replaces a script name left by an earlier command.
  if (auto it = sd.find("path"); it != sd.end()) script = it->second;
  if (auto it = sd.find("func"); it != sd.end()) func = it->second;
}

void JumpToFunctionInFile::Do() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (GameGlobalData* globals = data ? data->GameGlobalData() : nullptr) {
    globals->JumpScriptName = script;
    globals->JumpFuncName = func;
  } else {
    Log::Error("JumpToFunctionInFile: no run-time globals; the jump to {0} {1} is dropped", script, func);
  }
  PassThroughAction::Do();
}

}  // namespace avg
