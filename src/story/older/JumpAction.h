#pragma once
// The older driver's jumps. JumpAction drops everything queued (itself and
// what follows) and calls a script file; JumpActionFunction drops it for the
// commands a Lua function queued when the jump was made (storeActions).
#include <string>
#include <string_view>

#include "engine/lua/LuaRef.h"
#include "src/story/older/ActionManager.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class JumpAction : public ActionBase {
 public:
  explicit JumpAction(std::string_view str = {}) : script(str) { args = std::string(str); }
  void Do() override;

  std::string script;
};

class JumpActionFunction : public ActionBase {
 public:
  JumpActionFunction() = default;
  explicit JumpActionFunction(std::string_view /*json*/) {}
  explicit JumpActionFunction(engine::LuaFunction func) : function(std::move(func)) {}

  void Create(std::string_view /*json*/) override { state = ActionState::NotStart; }
  void Create(engine::LuaFunction func) {
    function = std::move(func);
    state = ActionState::NotStart;
  }
  // Calls the function now with an empty list on ActionManager::instance
  // and keeps what it queued; the running queue is left as it was.
  void storeActions();
  // The instance's whole list becomes the stored commands. Without
  // storeActions the queue is left as it is.
  void Do() override;
  engine::Routine Recover() override;

  const ActionManager::List& JumpActions() const { return jumpActions; }

 private:
  engine::LuaFunction function;
  ActionManager::List jumpActions;
  ActionBase* prepared = nullptr;
  bool stored = false;
};

}  // namespace avg
