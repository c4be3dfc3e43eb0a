#include "src/frame/LuaStoryScriptHost.h"

#include <exception>
#include <vector>

#include "engine/core/Format.h"
#include "engine/lua/LuaState.h"
#include "src/core/Log.h"
#include "src/core/LuaModule.h"
#include "src/story/runner/AVGModule.h"

namespace avg {

namespace {

// The first line of a Lua error message ("AVG/Story/a.lua.bytes:12: ..."),
// without the traceback.
std::string FirstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

// "AVG/Story/prologue.lua.bytes" -> "prologue"; "AVG/Story/prologue" -> "prologue".
std::string ScriptNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return std::string(path.substr(0, path.find('.')));
}

// Where the last Lua error of the host's state was raised. The file is the
// one the line belongs to (a module the story required, say), so the two
// always go together; without a place the script asked for stands in.
StoryScriptFailure FailureOf(engine::LuaState& lua, std::string_view function, std::string_view script) {
  const engine::LuaErrorPlace& place = lua.LastErrorPlace();
  StoryScriptFailure failure;
  failure.script = place.source.empty() ? ScriptNameOf(script) : ScriptNameOf(place.source);
  failure.function = std::string(function);
  failure.line = place.line;
  failure.message = FirstLine(lua.LastError());
  return failure;
}

}  // namespace

bool LuaStoryScriptHost::HasScript(const std::string& moduleName) {
  LuaModule* lua = LuaModule::Instance();
  return lua && lua->HasScript(moduleName);
}

bool LuaStoryScriptHost::RunScript(const std::string& moduleName) {
  LuaModule* lua = LuaModule::Instance();
  if (!lua) {
    Log::Error("Story script {0}: no Lua host", moduleName);
    return false;
  }
  try {
    lua->CallScript(moduleName);
    return true;
  } catch (const LuaScriptError&) {
    // Logged already, with its traceback.
    StoryScriptFailure failure = FailureOf(lua->LuaEnv(), {}, moduleName);
    Log::Error("Story script {0} stopped at a Lua error: {1}", moduleName, failure.message);
    throw StoryScriptError(std::move(failure));
  } catch (const std::exception& e) {
    // The missing file, or a refused name (logged by the assertion).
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
  const std::string script = module ? module->CurrentScript() : std::string();
  StoryScriptFailure failure = FailureOf(lua->LuaEnv(), path, script);
  Log::Error("Story function {0} of script {1} stopped at a Lua error: {2}", path, script, failure.message);
  throw StoryScriptError(std::move(failure));
}

}  // namespace avg
