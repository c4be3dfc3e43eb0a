#pragma once
// What the story module needs of the Lua host: running a story script
// module and calling story functions by name. The wiring fills it in over
// the game's Lua module; tests fill it in with plain functions.
#include <span>
#include <string>
#include <string_view>

#include "engine/lua/LuaValue.h"

namespace avg {

class IStoryScriptHost {
 public:
  virtual ~IStoryScriptHost() = default;
  // Loads and runs the script module (such as "AVG/Story/chapter1") before
  // returning; false (logged) when it could not be read or failed as it ran.
  virtual bool RunScript(const std::string& moduleName) = 0;
  // Whether the global `name` is a table.
  virtual bool HasTable(std::string_view name) = 0;
  // Calls the global function `func` (empty `table`) or the function `func`
  // of the global table `table` with `args`, returning once it has run to
  // its end; false when there is no such function. An error raised while it
  // runs comes back to the caller.
  virtual bool CallFunction(std::string_view table, std::string_view func, std::span<const engine::LuaValue> args) = 0;
};

}  // namespace avg
