#pragma once
// The story module's Lua host: runs the story scripts through the scene's
// LuaModule and calls their functions protected.
//
// Nothing raised in Lua crosses into the caller: a script that is missing
// or fails is logged and the story goes on without it; a story function
// that raises a Lua error is logged with the script, the line and the
// message, and its queue is then finished for it (the batch it left open
// is closed and, unless it got that far, its end-of-function marker is
// queued), so whoever waits for the queue is not left waiting. A function
// that is not there is no call: the story module reports that itself.
// Holds no state of its own.
#include <span>
#include <string>
#include <string_view>

#include "src/story/runner/IStoryScriptHost.h"

namespace avg {

class LuaStoryScriptHost : public IStoryScriptHost {
 public:
  bool RunScript(const std::string& moduleName) override;
  bool HasTable(std::string_view name) override;
  bool CallFunction(std::string_view table, std::string_view func, std::span<const engine::LuaValue> args) override;
};

}  // namespace avg
