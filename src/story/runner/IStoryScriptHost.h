#pragma once
// What the story module needs of the Lua host: running a story script
// module and calling story functions by name. The wiring fills it in over
// the game's Lua module; tests fill it in with plain functions.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/lua/LuaValue.h"

namespace avg {

// Where and why a story script stopped: the script (the file's name without
// folder and extensions, "prologue"), the story function (empty when the
// script's own chunk stopped as it ran), the line (0 when unknown) and the
// first line of the Lua message.
struct StoryScriptFailure {
  std::string script;
  std::string function;
  int line = 0;
  std::string message;
};

// A story script or function stopped at a Lua error (a raised error, a call
// of nil, bad arguments to Helper, or a call past its instruction budget).
class StoryScriptError : public std::runtime_error {
 public:
  explicit StoryScriptError(StoryScriptFailure failure)
      : std::runtime_error(failure.message), m_failure(std::move(failure)) {}
  const StoryScriptFailure& Failure() const { return m_failure; }

 private:
  StoryScriptFailure m_failure;
};

class IStoryScriptHost {
 public:
  virtual ~IStoryScriptHost() = default;
  // Loads and runs the script module (such as "AVG/Story/chapter1") before
  // returning; false (logged) when it could not be read. A script that stops
  // at a Lua error throws StoryScriptError.
  virtual bool RunScript(const std::string& moduleName) = 0;
  // Whether RunScript could find the module; a host that cannot tell says yes.
  virtual bool HasScript(const std::string& moduleName) {
    (void)moduleName;
    return true;
  }
  // Whether the global `name` is a table.
  virtual bool HasTable(std::string_view name) = 0;
  // Calls the global function `func` (empty `table`) or the function `func`
  // of the global table `table` with `args`, returning once it has run to
  // its end; false when there is no such function. A function that stops at
  // a Lua error throws StoryScriptError (after what it queued so far).
  virtual bool CallFunction(std::string_view table, std::string_view func, std::span<const engine::LuaValue> args) = 0;
};

}  // namespace avg
