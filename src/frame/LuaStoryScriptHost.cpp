#include "src/frame/LuaStoryScriptHost.h"

#include <exception>
#include <vector>

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/LuaModule.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/commands/EndFunctionAction.h"
#include "src/story/runner/Helper.h"

namespace avg {

namespace {

// The first line of a Lua error message ("AVG/Story/a.lua.bytes:12: ..."),
// without the traceback.
std::string FirstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

bool QueuedItsEnd(const AVGActionManager& list) {
  for (const auto& action : list.WaitingTalkList())
    if (dynamic_cast<const EndFunctionAction*>(action.get())) return true;
  return false;
}

// The function stopped half-way: what it queued stays, the batch it left
// open is closed, and the end marker completes the queue.
void FinishQueue(std::string_view path) {
  AVGModule* module = AVGModule::Current();
  if (!module || !module->CurAM() || QueuedItsEnd(*module->CurAM())) return;
  BatchSystem* batches = module->Batches();
  if (batches && !batches->PendingActions().empty()) Helper::Batch();
  Helper::EndFunction();
  Log::Warning("Story function {0} ends at its error, with the commands it queued before it", path);
}

}  // namespace

bool LuaStoryScriptHost::RunScript(const std::string& moduleName) {
  LuaModule* lua = LuaModule::Instance();
  if (!lua) {
    Log::Error("Story script {0}: no Lua host", moduleName);
    return false;
  }
  try {
    lua->CallScript(moduleName);
    return true;
  } catch (const std::exception& e) {
    // Logged already (the missing file, or the Lua error with its traceback).
    Log::Error("Story script {0} did not run: {1}", moduleName, e.what());
    return false;
  }
}

bool LuaStoryScriptHost::HasTable(std::string_view name) {
  LuaModule* lua = LuaModule::Instance();
  if (!lua) return false;
  std::optional<engine::LuaValue> value = lua->LuaEnv().Get<engine::LuaValue>(name);
  return value && value->GetKind() == engine::LuaValue::Kind::Table;
}

bool LuaStoryScriptHost::CallFunction(std::string_view table, std::string_view func,
                                      std::span<const engine::LuaValue> args) {
  LuaModule* lua = LuaModule::Instance();
  if (!lua) return false;
  const std::string path = table.empty() ? std::string(func) : engine::Format("{0}.{1}", table, func);
  std::optional<engine::LuaValue> fn = lua->LuaEnv().Get<engine::LuaValue>(path);
  if (!fn || fn->GetKind() != engine::LuaValue::Kind::Function) {
    if (table.empty()) Log::Error("Story function {0} not found", path);
    return false;
  }
  const std::vector<engine::LuaValue> argv(args.begin(), args.end());
  if (lua->LuaEnv().CallArgs(path, argv)) return true;
  AVGModule* module = AVGModule::Current();
  Log::Error("Story function {0} of script {1} stopped at a Lua error: {2}", path,
             module ? module->CurrentScript() : std::string(), FirstLine(lua->LuaEnv().LastError()));
  FinishQueue(path);
  return true;
}

}  // namespace avg
