/*
 * Gives Lua story scripts a set of named functions that forward to the older story driver. The
 * ActionManager entries build a command in C++ and hand its ownership to the current queue, while
 * the AVGStage and Setting entries pass their arguments straight on. The lambdas capture nothing
 * and look up the queue and the story module at each call, so binding may happen before either
 * exists.
 */
#include "src/frame/OlderStoryBindings.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/lua/LuaState.h"
#include "src/core/Log.h"
#include "src/state/Setting.h"
#include "src/story/older/AVGStage.h"
#include "src/story/older/ActionManager.h"
#include "src/story/older/JumpAction.h"
#include "src/story/older/SelectAction.h"
#include "src/story/runner/AVGModule.h"

namespace avg {

namespace {

// Null when there is no queue; the loss is logged here, so callers just return.
ActionManager* Queue(std::string_view what) {
  if (!ActionManager::instance) Log::Error("ActionManager: no older command queue; {0} is dropped", what);
  return ActionManager::instance;
}

}  // namespace

void BindOlderStoryLua(engine::LuaState& lua) {
  // A command by class name and argument text, into the current queue.
  lua.Function("ActionManager.AddAction",
               [](std::string_view cls, std::string_view args) {
                 ActionManager* am = Queue(cls);
                 AVGModule* module = AVGModule::Current();
                 // Lua gets false when the queue, the story module or the created action is
                 // missing, and true only once the command is queued.
                 if (!am || !module) return false;
                 auto action = module->Actions().Create(cls, args);
                 if (!action) return false;
                 am->AddAction(std::move(action));
                 return true;
               })
      // A jump to the commands `fn` queues, recorded now.
      .Function("ActionManager.AddJumpFunction",
                [](engine::LuaFunction fn) {
                  ActionManager* am = Queue("JumpActionFunction");
                  if (!am) return;
                  auto jump = std::make_unique<JumpActionFunction>();
                  jump->Create(std::move(fn));
                  // The recording is done before the jump itself joins the queue, while this
                  // function still owns it.
                  jump->storeActions();
                  am->AddAction(std::move(jump));
                })
      // A plain choice: { {Content = "...", SelectStory = "file"}, ... }.
      .Function("ActionManager.AddSelect",
                [](engine::LuaTable answers) {
                  ActionManager* am = Queue("SelectAction");
                  if (!am) return;
                  auto select = std::make_unique<SelectAction>();
                  // Lua lists count from 1, so the loop includes Length(): three answers are read
                  // at 1, 2 and 3.
                  for (std::size_t i = 1; i <= answers.Length(); ++i) {
                    auto entry = answers.Get<engine::LuaTable>(static_cast<std::int64_t>(i));
                    // An entry that is not a table is skipped and later choices move up: {A, 5, B}
                    // gives two choices.
                    if (!entry) continue;
                    // A missing field becomes an empty string and the choice is kept.
                    select->p.Sel.push_back({entry->Get<std::string>("Content").value_or(""),
                                             entry->Get<std::string>("SelectStory").value_or("")});
                  }
                  // Queued even if no answer was usable.
                  am->AddAction(std::move(select));
                })
      .Function("ActionManager.CommandCount",
                [] { return ActionManager::instance ? static_cast<int>(ActionManager::instance->GetAllActoins().size()) : 0; })
      .Function("AVGStage.CallLuaFile", [](std::string_view file, int n) { AVGStage::CallLuaFile(file, n); })
      .Function("AVGStage.CallLuaFunc", [](std::string_view func, int n) { AVGStage::CallLuaFunc(func, n); })
      .Function("AVGStage.CallLuaFuncInFile",
                [](std::string_view file, std::string_view func, int n) { AVGStage::CallLuaFuncInFile(file, func, n); })
      .Function("AVGStage.AddFunctionSelection",
                [](int index, std::string_view content, std::string_view func, std::string_view chooseValue) {
                  AVGStage::AddFunctionSelection(index, content, func, chooseValue);
                })
      .Function("AVGStage.ClearAllSelection", [] { AVGStage::ClearAllSelection(); })
      .Function("AVGStage.ClearAllSelection2", [] { AVGStage::ClearAllSelection2(); })
      .Function("AVGStage.CloseSelection", [] { AVGStage::CloseSelection(); })
      .Function("AVGStage.JumpScene",
                [](std::string_view scene, std::string_view file, std::string_view func) {
                  // The result of the jump goes back to the script.
                  return AVGStage::JumpScene(scene, file, func);
                })
      .Function("Setting.ChangeMode",
                [](int mode) { Setting::ChangeMode(static_cast<PlayMode>(mode), true); })
      .Function("Setting.playMode", [] { return Setting::playMode(); })
      .Function("Setting.GetValue", [](std::string_view name) { return Setting::GetValue(name); })
      .Function("Setting.SetValue", [](std::string_view name, int value) { Setting::SetValue(name, value); })
      .Function("Setting.IsEnable", [](std::string_view name) { return Setting::IsEnable(name); })
      .Function("Setting.SetEnable", [](std::string_view name, int on) { Setting::SetEnable(name, on); });
}

}  // namespace avg
