/*
 * Calls story functions through the Lua host and steps the task list that plays what they queued.
 * A call puts a fresh paused list in place, runs the function, and relies on ChangeLoadState being
 * reached during that run to count the queue as complete. CallAndReport compares the count before
 * and after, and reports a failure when it has not moved. The lists share m_context by pointer, so
 * a batch system or hook set later reaches them too. A list dropped during its own step is parked
 * until Update returns.
 */
#include "src/story/runner/AVGModule.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/runner/IStoryScriptHost.h"
#include "src/story/choice/SelectFunctionAction.h"
#include "src/story/talk/TalkAction.h"

namespace avg {

namespace {

// Folder and last extension are removed: "chapter/ch01.lua" gives "ch01".
std::string FileStem(std::string_view path) { return std::filesystem::path(path).stem().string(); }

bool TakesSequenceNumber(const ActionBase& action) {
  return dynamic_cast<const TalkAction*>(&action) || dynamic_cast<const SelectFunctionAction*>(&action);
}

}  // namespace

AVGModule::AVGModule() {
  // Read from the settings at each query, so a change in the menu counts from the next catch block
  // on. Without a data system the effects count as off.
  m_context.feelingEffectsShown = [] {
    GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
    return data && data->GetgameMenuSetting()->isFeelingEffectShow;
  };
}

AVGModule::~AVGModule() = default;

AVGModule* AVGModule::Current() {
  // Once the registry has an owner its answer is final, even when null; the module frame is asked
  // only when there is no owner.
  if (GameRegistry::Owner()) return GameRegistry::Get<AVGModule>();
  return GameFrameEntry::FindModule<AVGModule>();
}

void AVGModule::Update(float delayTime, float) {
  if (!m_curAM) return;
  // The batch system may not have existed when the list was made, so the lookup is repeated until
  // one is found.
  if (!m_context.batches) Batches();
  struct Stepping {
    AVGModule& self;
    explicit Stepping(AVGModule& m) : self(m) { self.m_updating = true; }
    // As a destructor this also runs when a command throws, so the flag cannot stay set and turn
    // later Dispose calls into parking.
    ~Stepping() {
      self.m_updating = false;
      self.m_retiredAMs.clear();
    }
  } stepping(*this);
  m_curAM->Update(delayTime);
}

BatchSystem* AVGModule::Batches() {
  // A system set by SetBatchSystem wins over the running game's. The result is stored in m_context
  // because the task lists read it from there.
  BatchSystem* batches = m_batches ? m_batches : BatchSystem::Current();
  m_context.batches = batches;
  return batches;
}

void AVGModule::SetBatchSystem(BatchSystem* batches) {
  m_batches = batches;
  m_context.batches = batches;
}

bool AVGModule::HasScriptHost(std::string_view what) const {
  if (m_scriptHost) return true;
  Log::Error("AVGModule: no Lua host for {0}", what);
  return false;
}

bool AVGModule::OnSwitchScript(std::string_view script, bool) {
  // The name is recorded before the host is asked, so it changes even when the script then fails
  // to run.
  m_currentScript = FileStem(script);
  return HasScriptHost(script) && m_scriptHost->RunScript("AVG/Story/" + m_currentScript);
}

// Splits the name at its dots: "fn" gives one part and is called as a global, "tbl.fn" gives two
// and is looked up in its table, "a.b.c" gives three and is refused. An empty name gives one empty
// part and returns false without a call.
bool AVGModule::CallLuaFuncByName(std::string_view func, std::span<const engine::LuaValue> param) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = func.find('.', start);
    parts.push_back(func.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() == 1) {
    m_curFunctionName = std::string(parts[0]);
    return !parts[0].empty() && HasScriptHost(func) && m_scriptHost->CallFunction({}, parts[0], param);
  }
  if (parts.size() == 2) {
    if (!HasScriptHost(func)) return false;
    if (!m_scriptHost->HasTable(parts[0])) {
      Log::Error("{0} not found !", parts[0]);
      return false;
    }
    // Set before the call, so code the function reaches while it runs already sees its name.
    m_curFunctionName = std::string(parts[1]);
    if (m_scriptHost->CallFunction(parts[0], parts[1], param)) return true;
    Log::Error("{0}.{1} not found", parts[0], parts[1]);
    return false;
  }
  Log::Error("do not support call of this function:{0}", func);
  return false;
}

void AVGModule::CallAndReport(std::string_view func) {
  // Tells a finished queue from a mere return: if the count is 4 here and 5 after the call, the
  // end was queued; if it is still 4, a failure is reported, even though the function returned
  // normally.
  const std::uint64_t completedBefore = m_loadsCompleted;
  LoadFailure why = LoadFailure::Failed;
  try {
    if (!CallLuaFuncByName(func)) why = LoadFailure::NotFound;
  } catch (const StoryScriptError& e) {
    // Logged by the host with its script and line.
    if (m_loadsCompleted != completedBefore) {
      // Its end was queued before it stopped, so what it queued is a whole
      // function's queue: the story plays on with it.
      Log::Warning("The story function {0} stopped after queueing its end; it plays as queued", func);
      return;
    }
    m_lastScriptFailure = e.Failure();
    why = LoadFailure::ScriptError;
  } catch (const std::exception& e) {
    Log::Error("The story function {0} failed: {1}", func, e.what());
  }
  if (m_loadsCompleted == completedBefore) ReportLoadFailure(why);
}

// Failures are logged and reported in here, so a caller that gets false only has to return.
bool AVGModule::SwitchScriptFor(std::string_view luaFile, std::string_view func) {
  try {
    if (OnSwitchScript(FileStem(luaFile))) return true;
  } catch (const StoryScriptError& e) {
    Log::Error("CallLuaFuncInFile: the script {0} stopped at a Lua error, so {1} is not called", luaFile, func);
    m_lastScriptFailure = e.Failure();
    ReportLoadFailure(LoadFailure::ScriptError);
    return false;
  }
  Log::Error("CallLuaFuncInFile: the script {0} did not run, so {1} is not called", luaFile, func);
  ReportLoadFailure(LoadFailure::NotFound);
  return false;
}

void AVGModule::ReportLoadFailure(LoadFailure why) {
  if (LoadActionFailedHandle) LoadActionFailedHandle(why);
}

void AVGModule::CallLuaFuncInFile(std::string_view luaFile, std::string_view func, bool) {
  if (luaFile.empty() || func.empty()) {
    Log::Error("CallLuaFuncInFile file or func is null");
    ReportLoadFailure(LoadFailure::NotFound);
    return;
  }
  // Cleared so that a handle left from an earlier call is not run with this call's list.
  m_callHandle = nullptr;
  // A script that did not run must not fall back on a function of the same
  // name left by another script: that plays the wrong story, or loops.
  if (!SwitchScriptFor(luaFile, func)) return;
  // Made only after the switch has succeeded: a script that fails to run leaves the previous list
  // current.
  NewTaskList();
  CallAndReport(func);
}

void AVGModule::CallLuaFuncInFileWithHandle(std::string_view luaFile, std::string_view func, LoadHandle handle) {
  if (luaFile.empty() || func.empty()) {
    Log::Error("CallLuaFuncInFile file or func is null");
    ReportLoadFailure(LoadFailure::NotFound);
    return;
  }
  // Here the list is replaced before the switch, so commands the script adds while loading go into
  // the new list, and a failed switch leaves an empty paused one.
  NewTaskList();
  if (!SwitchScriptFor(luaFile, func)) return;
  m_callHandle = std::move(handle);
  CallAndReport(func);
}

void AVGModule::CallLuaFunc(std::string_view func, bool) {
  if (func.empty()) Log::Error("CallLuaFunc func is null");
  m_callHandle = nullptr;
  // An empty name still replaces the list here, whereas CallLuaFuncWithHandle returns with the old
  // list in place.
  NewTaskList();
  if (func.empty()) ReportLoadFailure(LoadFailure::NotFound);
  else CallAndReport(func);
}

void AVGModule::CallLuaFuncWithHandle(std::string_view func, LoadHandle handle) {
  if (func.empty()) {
    ReportLoadFailure(LoadFailure::NotFound);
    return;
  }
  NewTaskList();
  m_callHandle = std::move(handle);
  CallAndReport(func);
}

void AVGModule::AddAction(std::unique_ptr<ActionBase> action) {
  if (!action) return;
  BatchSystem* batches = Batches();
  if (!batches) {
    Log::Error("AVGModule: no batch system; {0} is dropped", action->ClassName());
    return;
  }
  batches->AddAction(std::move(action));
}

ActionBase* AVGModule::AddActionByTrim(std::unique_ptr<ActionBase> action) {
  if (!action || !m_curAM) return nullptr;
  // Only lines and choices use up a number: a line, some other command and a choice get 0, -1 and
  // 1.
  action->Index = TakesSequenceNumber(*action) ? GetActionSeed() : -1;
  return m_curAM->AddTask(std::move(action));
}

ActionBase* AVGModule::AddActionLaterCurrentAction(std::unique_ptr<ActionBase> action) {
  if (!action || !m_curAM) return nullptr;
  action->Index = -1;
  return m_curAM->AddTaskLaterCurrentPosition(std::move(action));
}

void AVGModule::AddActionListLaterCurrentAction(AVGActionManager::TaskList actionlist) {
  if (!m_curAM) return;
  for (auto& action : actionlist)
    if (action) action->Index = -1;
  m_curAM->AddTaskListLaterCurrentPosition(std::move(actionlist));
}

void AVGModule::ChangeLoadState() {
  if (!m_curAM) return;
  m_isLoadSuccess = true;
  // Raised before the handles run, so a story call started from inside a handle compares against a
  // count that already includes this queue.
  ++m_loadsCompleted;
  m_ActionSeed = -1;
  if (LoadActionCompleteHandle) LoadActionCompleteHandle(*m_curAM);
  // The caller's own handle is one-shot: it belongs to this call only.
  if (LoadHandle handle = std::exchange(m_callHandle, nullptr); handle && m_curAM) handle(*m_curAM);
}

void AVGModule::StartAction() {
  if (m_curAM) m_curAM->SetPause(false);
}

void AVGModule::NewTaskList() {
  Batches();
  auto list = std::make_unique<AVGActionManager>(&m_context);
  // Paused so that Update does not play a half-filled queue; StartAction releases it.
  list->SetPause(true);
  Dispose();
  m_curAM = std::move(list);
}

void AVGModule::Dispose() {
  if (!m_curAM) return;
  if (m_updating) {
    // The list's own Update is still on the stack, so destroying it here would pull the object
    // from under the running step.
    m_retiredAMs.push_back(std::move(m_curAM));
  } else {
    m_curAM.reset();
  }
}

void AVGModule::ResetScene() {
  Dispose();
  // An unset hook or a missing sound manager is simply passed over.
  if (onResetStage) onResetStage();
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->StopAll();
}

}  // namespace avg
