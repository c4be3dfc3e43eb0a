/*
 * Runs the Lua scripts through one host object, held in static state and replaced at each opening.
 * Open builds a trimmed Lua environment, binds the host itself and then the registered bindings;
 * the Init routine runs the start-up script. CallScript turns a script name into a path, checks
 * it, reads the file from the packed data folder and runs it, and Import keeps the results by
 * name. Bindings and the instruction budget outlive a host, while the cache mode returns to on at
 * each opening and closing.
 */
#include "src/core/LuaModule.h"

#include <memory>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/lua/LuaMapView.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/core/AppEngine.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"

namespace avg {
namespace {

struct HostState {
  std::unique_ptr<LuaModule> host;
  bool cacheMode = true;
  std::uint64_t instructionBudget = engine::LuaState::kDefaultInstructionBudget;
};

HostState& State() {
  static HostState state;
  return state;
}

// Bindings are code, not a run's state: they stay registered for the next
// main scene, whose host gets them when it opens.
std::vector<std::pair<std::string, LuaModule::Binding>>& Bindings() {
  static std::vector<std::pair<std::string, LuaModule::Binding>> bindings;
  return bindings;
}

// Script text from the packed data folder only. The persistent folder is
// writable by anything on the device, so a script found there could be
// anyone's.
std::optional<std::string> ReadPackedText(const std::string& relative) {
  if (!LuaModule::IsRelativeDataPath(relative)) return std::nullopt;
  std::string full = engine::File::Join(engine::Paths::PackedDataPath(), relative);
  if (!engine::File::Exists(full)) return std::nullopt;
  return engine::File::ReadText(full);
}

// Gives scripts one value for any result: a list becomes a table counted from 1, as Lua does, and
// an empty list becomes an empty value.
engine::LuaValue ToLua(engine::LuaState& lua, const LuaScriptResult& result) {
  if (!result.IsList()) return result.Value();
  if (result.Values().empty()) return {};
  engine::LuaTable list = lua.NewTable();
  std::int64_t i = 0;
  for (const engine::LuaValue& v : result.Values()) list.Set(++i, v);
  return list;
}

}  // namespace

const engine::LuaValue& LuaScriptResult::Value() const {
  // Static because a reference is returned. Anything but exactly one value gives this nil, so two
  // values do not yield the first.
  static const engine::LuaValue nil;
  return m_values.size() == 1 ? m_values.front() : nil;
}

// The scripts are the story's, not the system's: they get no file, process
// or debug access of their own (the data folders are reached through the
// bound, read-only resource view), and load() takes text only, since bad
// bytecode can crash the VM.
constexpr std::string_view kTrimmedEnvironment = R"(
  io, dofile, loadfile = nil, nil, nil
  os = { time = os.time, clock = os.clock, date = os.date, difftime = os.difftime }
  package.loadlib, package.cpath = nil, ''
  debug = { traceback = debug.traceback }
  local textLoad = load
  load = function(chunk, name, _, env) return textLoad(chunk, name, 't', env) end
)";

LuaModule::LuaModule() {
  // A failure here is only logged; the host is still made.
  if (!_luaEnv.Run(kTrimmedEnvironment, "=host")) Log::Error("Lua: the host's environment could not be set up");
  // require() reads through the same rules as CallScript.
  _luaEnv.SetResolver([](std::string_view path) -> std::optional<std::string> {
    if (!IsRelativeDataPath(path)) {
      Log::Error("Lua: refused the module path {0}", path);
      return std::nullopt;
    }
    return ReadPackedText(GetScriptPath(path));
  });
}

LuaModule* LuaModule::Instance() { return State().host.get(); }

LuaModule* LuaModule::Open() {
  // The old host goes before the new one is built, so two never exist side by side.
  Close();
  State().cacheMode = true;
  State().host.reset(new LuaModule());
  LuaModule* host = State().host.get();
  host->_luaEnv.SetInstructionBudget(State().instructionBudget);
  // The host is already in State here, so bindings that ask for Instance find it. Its own class is
  // bound before the registered bindings run.
  host->BindSelf();
  for (const auto& [name, binding] : Bindings()) host->ApplyBinding(name, binding);
  return host;
}

void LuaModule::Close() {
  // Taken out first: whatever the closing state runs finds no host.
  std::unique_ptr<LuaModule> closing = std::move(State().host);
  closing.reset();
  State().cacheMode = true;
}

void LuaModule::AddBinding(std::string name, Binding binding) {
  if (!binding) return;
  auto& all = Bindings();
  auto it = all.begin();
  while (it != all.end() && it->first != name) ++it;
  // A known name keeps its place in the list and gets the new binding, so the order of application
  // does not change.
  if (it != all.end())
    it->second = binding;
  else
    all.emplace_back(name, binding);
  // An open host runs a new name at once. A name it has already bound is skipped there, so a
  // replacement takes effect with the next host.
  if (LuaModule* host = Instance()) host->ApplyBinding(name, binding);
}

void LuaModule::RemoveBinding(std::string_view name) {
  // Only the list for later hosts changes; what an open host has already bound stays.
  std::erase_if(Bindings(), [name](const auto& entry) { return entry.first == name; });
}

void LuaModule::ApplyBinding(const std::string& name, const Binding& binding) {
  if (m_bound.contains(name)) return;
  // Noted before the call, so a binding that throws is not tried again in this host. The exception
  // ends here and the remaining bindings still run.
  m_bound.insert(name);
  try {
    binding(_luaEnv);
  } catch (const std::exception& e) {
    Log::Error("Lua: the bindings {0} failed: {1}", name, e.what());
  }
}

bool LuaModule::CacheMode() { return State().cacheMode; }
void LuaModule::SetCacheMode(bool on) { State().cacheMode = on; }

std::uint64_t LuaModule::InstructionBudget() { return State().instructionBudget; }

void LuaModule::SetInstructionBudget(std::uint64_t instructions) {
  // Zero is raised to 1. The value is kept in State, so the next host starts with it too.
  State().instructionBudget = instructions ? instructions : 1;
  if (LuaModule* host = Instance()) host->_luaEnv.SetInstructionBudget(State().instructionBudget);
}

std::string LuaModule::FormatLuaModuleName(std::string_view path) {
  std::string name(path);
  // The suffix goes before the dots are replaced: "UI.Main.lua" becomes "UI/Main", where the other
  // order would give "UI/Main/lua".
  if (name.ends_with(".lua")) name = name.substr(0, name.rfind('.'));
  for (char& c : name)
    if (c == '.') c = '/';
  return name;
}

std::string LuaModule::GetScriptPath(std::string_view scriptRelativePath) {
  std::string luaPath = AppEngine::GetConfig("Pylorn.Lua", "LuaPath", true).value_or("");
  std::string ext = AppEngine::GetConfig("Corvex", "AssetBundleExt", true).value_or("");
  // The bundle extension follows ".lua". With a LuaPath of "Scripts" and an extension of ".ab",
  // "UI/Main" would become "Scripts/UI/Main.lua.ab". A missing setting counts as empty text.
  return engine::Format("{0}/{1}.lua", luaPath, scriptRelativePath) + ext;
}

std::string LuaModule::GetLuaFilebase(std::string_view path) {
  // Shortens the chunk name given to Lua: "Lua/UI/Main.lua" becomes "UI/Main.lua".
  return std::string(path.starts_with("Lua/") ? path.substr(4) : path);
}

bool LuaModule::IsRelativeDataPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  // Compares whole parts between slashes: "a/../b" is refused, while "a..b" passes. After the last
  // part start is one past the size, which ends the loop.
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (path.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

LuaScriptResult LuaModule::CallScript(std::string_view path) {
  std::string name = FormatLuaModuleName(path);
  // The check is on the converted name, since that is what the file path is made from; the message
  // shows the name as the caller gave it.
  Debuger::Assert(IsRelativeDataPath(name), "Lua script names are relative paths inside the Lua folder: {0}", path);
  std::string full = GetScriptPath(name);
  std::optional<std::string> code = ReadPackedText(full);
  Debuger::Assert(code.has_value(), "Something wrong or Not exist Lua: {0}", full);
  return ExecuteScript(*code, full);
}

LuaScriptResult LuaModule::ExecuteScript(std::string_view scriptCode, std::string_view scriptPath) {
  auto values = _luaEnv.Run(scriptCode, GetLuaFilebase(scriptPath));
  // The exception names only the script. Lua's own message stays in the state's LastError, where
  // Init picks it up.
  if (!values) throw LuaScriptError(engine::Format("Lua error in {0}", scriptPath));
  return LuaScriptResult(std::move(*values));
}

bool LuaModule::ExecuteScript(std::string_view scriptCode, std::string_view scriptPath, LuaScriptResult& result) {
  // A failing script leaves by the exception of the other overload, so a return is always true.
  result = ExecuteScript(scriptCode, scriptPath);
  return true;
}

bool LuaModule::HasScript(std::string_view scriptRelativePath) const {
  if (!IsRelativeDataPath(scriptRelativePath)) return false;
  // The name is used as given, without the conversion CallScript makes: "UI.Main" looks for a file
  // named "UI.Main.lua" plus the extension.
  std::string full = GetScriptPath(scriptRelativePath);
  return engine::File::Exists(engine::File::Join(engine::Paths::PackedDataPath(), full));
}

LuaScriptResult LuaModule::Import(std::string_view fileName) {
  // The key is the name as written, so "UI.Main" and "UI/Main" are separate entries. The cache
  // mode is not asked here: turning it off stops new entries, but stored ones still answer until
  // they are cleared.
  if (auto it = m_importCache.find(fileName); it != m_importCache.end()) return it->second;
  LuaScriptResult result = CallScript(fileName);
  // Stored only after the script has run, so one that throws runs again at the next import.
  if (CacheMode()) m_importCache.insert_or_assign(std::string(fileName), result);
  return result;
}

bool LuaModule::TryImport(std::string_view fileName, LuaScriptResult& result) {
  // Fails by exception, as Import does, and then leaves result untouched.
  result = Import(fileName);
  return true;
}

bool LuaModule::ClearCache(std::string_view uiLuaPath) {
  // Needs the same spelling of the name that Import was given.
  auto it = m_importCache.find(uiLuaPath);
  if (it == m_importCache.end()) return false;
  m_importCache.erase(it);
  return true;
}

bool LuaModule::CallWithFlagMap(std::string_view func, FlagMap& flags) {
  std::optional<engine::LuaFunction> fn = _luaEnv.Get<engine::LuaFunction>(func);
  // False here means that no function was found under the name, and nothing has been called.
  if (!fn) return false;
  engine::LuaIntMapView view(_luaEnv, flags);
  return fn->Call(view.Table());
}

void LuaModule::BindSelf() {
  engine::LuaState& lua = _luaEnv;
  // The host itself, as the scripts know it. The environment is not handed
  // out (scripts have _G), nor the start-up routine (it runs once, here).
  lua.Class<LuaModule>("LuaModule")
      .Method("CallScript", [](LuaModule& self, std::string_view path) { return ToLua(self._luaEnv, self.CallScript(path)); })
      .Method("HasScript", &LuaModule::HasScript)
      .Method("Import", [](LuaModule& self, std::string_view name) { return ToLua(self._luaEnv, self.Import(name)); })
      .Method("DoImportScript",
              [](LuaModule& self, std::string_view name) { return ToLua(self._luaEnv, self.DoImportScript(name)); })
      // No out-parameters in Lua: the result, as Import gives it.
      .Method("TryImport", [](LuaModule& self, std::string_view name) {
        LuaScriptResult result;
        self.TryImport(name, result);
        return ToLua(self._luaEnv, result);
      })
      .Method("ClearAllCache", &LuaModule::ClearAllCache)
      .Method("ClearCache", &LuaModule::ClearCache)
      .Property("IsInited", &LuaModule::IsInited)
      .Property("InitProgress", &LuaModule::InitProgress)
      .Property("CacheMode", [](const LuaModule&) { return CacheMode(); }, [](LuaModule&, bool on) { SetCacheMode(on); });
  lua.Function("LuaModule.FormatLuaModuleName", [](std::string_view path) { return FormatLuaModuleName(path); })
      .Function("LuaModule.GetLuaFilebase", [](std::string_view path) { return GetLuaFilebase(path); })
      .Function("LuaModule.GetScriptPath", [](std::string_view path) { return GetScriptPath(path); });
  // A plain pointer to the host that owns this Lua state, so scripts reach the very object that
  // runs them.
  lua.Set("LuaModule.Instance", this);
}

engine::Routine LuaModule::Init() {
  // The start-up script never runs inside the call that starts the routine, but a frame later at
  // the earliest.
  co_await engine::NextFrame{};
  const std::string path = GetScriptPath("Init");
  auto fail = [](const std::string& line) {
    // With a runtime present the failure is handed to it; without one it can only be logged.
    if (engine::Runtime* rt = engine::Runtime::Current()) rt->Fail(line);
    else Log::Error("{0}", line);
  };
  // Checked first, so that a missing file is this one line and not also the
  // assertion's.
  if (!HasScript("Init")) {
    fail(engine::Format("Cannot start: the start-up script {0} is missing from the packed data folder", path));
    co_return;
  }
  try {
    CallScript("Init");
  } catch (const std::exception&) {
    // Read from the state because the caught exception does not carry Lua's message.
    const std::string& error = _luaEnv.LastError();
    // Only the first line of the error is shown; with no line break, find returns npos and substr
    // keeps the whole text.
    fail(engine::Format("Cannot start: the start-up script {0} failed: {1}", path, error.substr(0, error.find('\n'))));
    co_return;
  }
  // Reached only when the script ran through, so IsInited stays false after either failure above.
  m_isInited = true;
}

}  // namespace avg
