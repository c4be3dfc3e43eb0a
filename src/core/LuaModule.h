#pragma once
// The Lua host of the main scene: runs scripts by relative name, caches the
// results of imported scripts and, as the framework engine's only module,
// runs the script "Init" once at start-up.
//
// One host, and with it one Lua state, per main scene: the scene's state
// component (src/frame MainSceneState) opens it as the scene comes to life
// and closes it when the scene ends, so nothing one run left in Lua (globals,
// loaded modules, cached imports) reaches the next.
//
// Scripts are code, so they come only from the packed, read-only data
// folder: a file someone drops into the writable persistent folder is never
// run. Script names are relative paths inside the Lua folder; a name that is
// absolute or climbs out with ".." is refused.
//
// The layers above add their bindings (the story command interface, the
// resource queries) with AddBinding; every host that opens gets them.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaState.h"
#include "engine/lua/LuaValue.h"
#include "src/core/IModuleInitable.h"

namespace avg {

// What a script returned: exactly one value is the result itself; any other
// count is a list (empty when the script returned nothing).
class LuaScriptResult {
 public:
  LuaScriptResult() = default;
  explicit LuaScriptResult(std::vector<engine::LuaValue> values) : m_values(std::move(values)) {}

  bool IsList() const { return m_values.size() != 1; }
  // The one value; nil for a list.
  const engine::LuaValue& Value() const;
  const std::vector<engine::LuaValue>& Values() const { return m_values; }

 private:
  std::vector<engine::LuaValue> m_values;
};

class LuaModule : public IModuleInitable {
 public:
  using Binding = std::function<void(engine::LuaState&)>;
  using FlagMap = std::map<std::string, int>;

  // The running main scene's host; null while no main scene runs.
  static LuaModule* Instance();
  // A fresh host with a fresh state (a host still open is closed first),
  // with every binding added so far.
  static LuaModule* Open();
  // Closes the host and its Lua state; Instance() is null afterwards.
  static void Close();

  // Registers bindings under a name; each host gets them when it opens, and
  // the open host at once unless it already has that name. Adding a name
  // again replaces the function for hosts opened later.
  static void AddBinding(std::string name, Binding binding);
  // Hosts opened from now on no longer get it (the open host keeps it).
  static void RemoveBinding(std::string_view name);

  // "UI.Login" -> "UI/Login"; "AVG/Story/a.lua" -> "AVG/Story/a".
  static std::string FormatLuaModuleName(std::string_view path);
  // "{LuaPath}/{name}.lua" with the bundle extension appended directly.
  static std::string GetScriptPath(std::string_view scriptRelativePath);
  // The path without a leading "Lua/".
  static std::string GetLuaFilebase(std::string_view path);
  // A relative path that stays inside its folder: not empty, not absolute,
  // no ".." part, no backslash or NUL.
  static bool IsRelativeDataPath(std::string_view path);

  // Whether imports are cached; true for every new host.
  static bool CacheMode();
  static void SetCacheMode(bool on);

  // The Lua instructions one call into the scripts may run before it is
  // stopped as an endless loop (engine::LuaState::SetInstructionBudget); the
  // engine's default until set. A program setting: it holds for the open
  // host and every host opened later.
  static std::uint64_t InstructionBudget();
  static void SetInstructionBudget(std::uint64_t instructions);

  // Loads and runs a script from the packed data folder. A missing script
  // or a refused name fails an assertion (logged, throws AssertFailed); a
  // Lua error is logged with its traceback and throws LuaScriptError.
  LuaScriptResult CallScript(std::string_view path);
  // Runs UTF-8 text under the chunk name GetLuaFilebase(scriptPath); a Lua
  // error throws as above.
  LuaScriptResult ExecuteScript(std::string_view scriptCode, std::string_view scriptPath);
  // The same through `result`; true whenever it returns.
  bool ExecuteScript(std::string_view scriptCode, std::string_view scriptPath, LuaScriptResult& result);
  // Whether GetScriptPath(name) is a file of the packed data folder.
  bool HasScript(std::string_view scriptRelativePath) const;

  // CallScript, cached under `fileName` as given ("UI.Login" and "UI/Login"
  // run the same file but are two entries). Nothing is cached when the
  // script fails or while CacheMode is off.
  LuaScriptResult Import(std::string_view fileName);
  LuaScriptResult DoImportScript(std::string_view fileName) { return Import(fileName); }
  bool TryImport(std::string_view fileName, LuaScriptResult& result);
  void ClearAllCache() { m_importCache.clear(); }
  // Whether the name was cached.
  bool ClearCache(std::string_view uiLuaPath);
  std::size_t CacheCount() const { return m_importCache.size(); }

  // Calls the global function `func`, when the scripts define one, with the
  // flag map itself: the table it gets reads and writes `flags` while the
  // call runs (engine::LuaIntMapView). False when there is no such function
  // or it failed (logged).
  bool CallWithFlagMap(std::string_view func, FlagMap& flags);

  // Runs the start-up script "Init". No story can run without it, so a
  // missing or failing one ends the run (engine::Runtime::Fail) with one
  // line that names the file.
  engine::Routine Init() override;
  double InitProgress() const override { return _initProgress; }
  bool IsInited() const { return m_isInited; }

  engine::LuaState& LuaEnv() { return _luaEnv; }

 private:
  LuaModule();
  void ApplyBinding(const std::string& name, const Binding& binding);
  void BindSelf();

  engine::LuaState _luaEnv;
  bool m_isInited = false;
  double _initProgress = 0;
  std::map<std::string, LuaScriptResult, std::less<>> m_importCache;
  std::set<std::string, std::less<>> m_bound;
};

// A Lua error while a script ran (already logged with its traceback).
class LuaScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace avg
