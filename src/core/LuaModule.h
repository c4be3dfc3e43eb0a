#pragma once
// The Lua host of the main scene: runs scripts by relative name and, as the
// framework engine's only module, runs the script "Init" once at start-up.
//
// One host, and with it one Lua state, per main scene: the scene's state
// component (src/frame MainSceneState) opens it as the scene comes to life
// and closes it when the scene ends, so nothing one run left in Lua (globals,
// loaded modules) reaches the next.
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaState.h"
#include "engine/lua/LuaValue.h"
#include "src/core/IModuleInitable.h"

namespace avg {

class LuaModule : public IModuleInitable {
 public:
  // The running main scene's host; null while no main scene runs.
  static LuaModule* Instance();
  // A fresh host with a fresh state (a host still open is closed first).
  static LuaModule* Open();
  // Closes the host and its Lua state; Instance() is null afterwards.
  static void Close();

  // "UI.Login" -> "UI/Login"; "AVG/Story/a.lua" -> "AVG/Story/a".
  static std::string FormatLuaModuleName(std::string_view path);
  // "{LuaPath}/{name}.lua" with the bundle extension appended directly.
  static std::string GetScriptPath(std::string_view scriptRelativePath);
  // The path without a leading "Lua/".
  static std::string GetLuaFilebase(std::string_view path);

  // Loads and runs a script; a missing script fails an assertion, a Lua
  // error throws. The values the script returned.
  std::vector<engine::LuaValue> CallScript(std::string_view path);
  std::vector<engine::LuaValue> ExecuteScript(std::string_view scriptCode, std::string_view scriptPath);

  engine::Routine Init() override;
  double InitProgress() const override { return _initProgress; }
  bool IsInited() const { return m_isInited; }

  engine::LuaState& LuaEnv() { return _luaEnv; }

 private:
  LuaModule() = default;

  engine::LuaState _luaEnv;
  bool m_isInited = false;
  double _initProgress = 0;
};

}  // namespace avg
