#pragma once
// The story engine's frame module (priority 0, so the system manager's
// systems step before it in every frame). It owns the task list of the story
// function being played (CurAM), calls story functions by name in the Lua
// story scripts, hands the finished queue to the process transfer and steps
// the task list once per frame.
//
// A story function is played in two phases: it runs in Lua to its end at
// once and queues commands (batch members into the batch system's pending
// list, a few straight into the task list); then the task list plays them
// frame by frame. The Lua host, the loading indicator and the stage's part
// of ResetScene are reached through hooks the wiring fills in.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaValue.h"
#include "src/core/GameModule.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/ActionFactory.h"
#include "src/story/runner/IStoryScriptHost.h"

namespace avg {

class BatchSystem;

class AVGModule : public GameModule {
 public:
  using LoadHandle = std::function<void(AVGActionManager&)>;

  AVGModule();
  ~AVGModule() override;

  // The running game's story module (the registry's, else the module
  // frame's); null when there is none.
  static AVGModule* Current();

  void OnDispose() override {}
  // One step of the current task list.
  void Update(float delayTime, float realDelayTime) override;

  AVGActionManager* CurAM() const { return m_curAM.get(); }
  // The file name, without folder and extension, of the story script last switched to.
  const std::string& CurrentScript() const { return m_currentScript; }
  // The story function last called; for "table.function" the part after the dot.
  const std::string& CurFunctionName() const { return m_curFunctionName; }
  // Set once a story function has finished queueing.
  bool isLoadSuccess() const { return m_isLoadSuccess; }
  // Set by the process transfer before it calls a story function; invoked
  // with the task list when the function has queued its last command.
  LoadHandle LoadActionCompleteHandle;

  // Why a story function called through CallLuaFunc / CallLuaFuncInFile (or
  // their handle forms) did not finish queueing.
  enum class LoadFailure {
    NotFound,  // nothing was called: an empty name, no Lua host, no such table or function
    Failed,    // the function ran to its return without queueing its end
    // The function, or its script as it was switched to, stopped at a Lua
    // error (or ran past its instruction budget) before its end was queued:
    // what it queued leads nowhere. LastScriptFailure() says where.
    ScriptError,
  };
  // Set by the process transfer beside LoadActionCompleteHandle, so a
  // transfer waiting for the queue is not left waiting: invoked once for
  // such a call when the function's end was not queued. The task list made
  // for the call, if any, stays current.
  std::function<void(LoadFailure)> LoadActionFailedHandle;
  // Where the last call reported as ScriptError stopped.
  const StoryScriptFailure& LastScriptFailure() const { return m_lastScriptFailure; }

  // Runs the story script module "AVG/Story/<name>" (name without extension).
  // False when the script could not be read (logged by the host); a script
  // that stops at a Lua error throws StoryScriptError.
  bool OnSwitchScript(std::string_view script, bool clearTrace = false);
  // Calls "func" or "table.func" with `param` (see the .cpp for the logs);
  // whether a function was found and called. A function that stops at a Lua
  // error throws StoryScriptError.
  bool CallLuaFuncByName(std::string_view func, std::span<const engine::LuaValue> param = {});
  // Switches to the script, makes a fresh paused task list current, calls `func`.
  void CallLuaFuncInFile(std::string_view luaFile, std::string_view func, bool isReset);
  // The same, the list made before the switch; `handle` runs with the task
  // list once the function has queued its last command.
  void CallLuaFuncInFileWithHandle(std::string_view luaFile, std::string_view func, LoadHandle handle);
  // A fresh paused task list, then `func` in the scripts already loaded.
  void CallLuaFunc(std::string_view func, bool isReset);
  void CallLuaFuncWithHandle(std::string_view func, LoadHandle handle);

  // Into the pending batch; the command enters the task list when the batch closes.
  void AddAction(std::unique_ptr<ActionBase> action);
  // Straight to the end of the task list, numbered when it is a dialogue
  // line or a choice (else Index -1); dropped without a task list. The
  // command as placed, or null.
  ActionBase* AddActionByTrim(std::unique_ptr<ActionBase> action);
  // Unnumbered, right after the current command (dropped when there is none).
  ActionBase* AddActionLaterCurrentAction(std::unique_ptr<ActionBase> action);
  void AddActionListLaterCurrentAction(AVGActionManager::TaskList actionlist);

  // The next sequence number of a line or choice; the first of a function is 0.
  std::int32_t GetActionSeed() { return ++m_ActionSeed; }
  void ResetActionSeed() { m_ActionSeed = -1; }

  // The queue of the current story function is complete: sets the load
  // flag, restarts the numbering and hands the list to the waiting handles.
  void ChangeLoadState();
  // Unpauses the task list (the story process does this when it is entered).
  void StartAction();
  // Drops the task list with its commands (safe from inside a command's step).
  void Dispose();
  // Dispose, then the stage's reset (characters, back canvas, colour mode)
  // and all sound stopped.
  void ResetScene();

  // The batch system queued into; without one set, the running game's.
  BatchSystem* Batches();
  void SetBatchSystem(BatchSystem* batches);
  void SetScriptHost(IStoryScriptHost* host) { m_scriptHost = host; }
  IStoryScriptHost* ScriptHost() const { return m_scriptHost; }
  // The command classes scripts may create by name.
  ActionFactory& Actions() { return m_actions; }

  // The loading indicator around a command's resource loading.
  std::function<void()>& PreloadStartedHook() { return m_context.preloadStarted; }
  std::function<void()>& PreloadEndedHook() { return m_context.preloadEnded; }
  // The player's affection-effect switch; by default the running game's settings.
  std::function<bool()>& FeelingEffectsShownHook() { return m_context.feelingEffectsShown; }
  // The stage's part of ResetScene.
  std::function<void()> onResetStage;

 private:
  void NewTaskList();
  bool HasScriptHost(std::string_view what) const;
  // CallLuaFuncByName for the calls that make a task list: an error the
  // function raises is logged here, and a call that ends without its queue
  // complete is reported.
  void CallAndReport(std::string_view func);
  // OnSwitchScript for a call of `func`: a script that did not run is
  // reported (NotFound, or ScriptError when it stopped at a Lua error).
  bool SwitchScriptFor(std::string_view luaFile, std::string_view func);
  void ReportLoadFailure(LoadFailure why);

  std::unique_ptr<AVGActionManager> m_curAM;
  // Lists dropped while a step of theirs runs; freed when it has returned.
  std::vector<std::unique_ptr<AVGActionManager>> m_retiredAMs;
  bool m_updating = false;
  std::string m_currentScript;
  std::string m_curFunctionName;
  bool m_isLoadSuccess = false;
  std::uint64_t m_loadsCompleted = 0;
  StoryScriptFailure m_lastScriptFailure;
  LoadHandle m_callHandle;
  std::int32_t m_ActionSeed = -1;
  BatchSystem* m_batches = nullptr;
  IStoryScriptHost* m_scriptHost = nullptr;
  TaskListContext m_context;
  ActionFactory m_actions;
};

}  // namespace avg
