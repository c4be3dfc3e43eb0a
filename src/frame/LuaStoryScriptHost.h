#pragma once
// The story module's Lua host: runs the story scripts through the scene's
// LuaModule and calls their functions protected.
//
// Nothing raised in Lua crosses into the caller as a Lua error: a script
// that is missing is logged and reported as not run; a script or story
// function that stops at a Lua error (a raised error, a call of nil, bad
// arguments to Helper, or a call past the Lua instruction budget) is logged
// with the script, the line and the message, and comes back to the story
// module as a StoryScriptError naming where it stopped. A function that is
// not there is no call: the story module reports that itself. Holds no
// state of its own.
#include <span>
#include <string>
#include <string_view>

#include "src/story/runner/IStoryScriptHost.h"

namespace avg {

class LuaStoryScriptHost : public IStoryScriptHost {
 public:
  bool RunScript(const std::string& moduleName) override;
  bool HasScript(const std::string& moduleName) override;
  bool HasTable(std::string_view name) override;
  bool CallFunction(std::string_view table, std::string_view func, std::span<const engine::LuaValue> args) override;
};

}  // namespace avg
