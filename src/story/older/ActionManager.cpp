/*
 * Runs a list of commands one state change at a time: each Update looks at the head once and
 * either starts it, advances it or finishes it, so a command that completes inside Do is taken off
 * by a later call. Commands leave the list through Detach, Retire or a wholesale move, and the
 * file-wide step depth decides whether a retired one dies at once or waits. UpdateRecover takes
 * the same list through Recover instead of Do, across frames, and adds no read marks.
 */
#include "src/story/older/ActionManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Component.h"
#include "src/core/Log.h"
#include "src/state/Setting.h"
#include "src/story/older/AVGStage.h"
#include "src/story/older/ActionStr.h"
#include "src/story/older/LoadAndSave.h"

namespace avg {

ActionManager* ActionManager::instance = nullptr;

namespace {

// Steps of any manager on the stack, and the commands that left a list
// meanwhile: freed when the outermost step returns.
int g_stepDepth = 0;
ActionManager::List g_retired;

// Must be open before a command's own code runs, since that code may take the command off the list
// while it is still executing. Scopes nest across managers, and only the outermost one frees.
class StepScope {
 public:
  StepScope() { ++g_stepDepth; }
  ~StepScope() {
    if (--g_stepDepth == 0 && !g_retired.empty()) {
      // The list is emptied before the commands die, so a destructor that reaches this code again
      // never touches the vector being destroyed.
      ActionManager::List gone = std::move(g_retired);
      g_retired.clear();
    }
  }
};

}  // namespace

ActionManager::ActionManager(ExecutionTrace location) : location(std::move(location)) {
  instance = this;
}

// A newer manager may have become the instance meanwhile; only a manager that still is the
// instance clears it, and no earlier one is put back.
ActionManager::~ActionManager() {
  if (instance == this) instance = nullptr;
  Retire(std::move(actions));
}

ActionBase* ActionManager::AddAction(std::unique_ptr<ActionBase> act) {
  if (!act) return nullptr;
  act->location = location;
  act->location.cmdIdx = static_cast<std::int32_t>(actions.size());
  actions.push_back(std::move(act));
  ActionBase* placed = actions.back().get();
  checkPrepare();
  return placed;
}

// The moved commands keep the location they were stamped with, so their read marks and traces
// still belong to the called code.
void ActionManager::AddFront(List acts) {
  std::erase(acts, nullptr);
  actions.insert(actions.begin(), std::make_move_iterator(acts.begin()), std::make_move_iterator(acts.end()));
}

// Continues after the last prepared command, found by pointer because its position shifts as the
// head leaves. With MaxPrepare 10 and nothing prepared, a is -1 and positions 0 to 9 are visited;
// once the head of a full window goes, a drops from 9 to 8 and only position 9 is new.
void ActionManager::checkPrepare() {
  int a = -1;
  if (preparedAction) {
    auto it = std::find_if(actions.begin(), actions.end(), [this](const auto& p) { return p.get() == preparedAction; });
    if (it != actions.end()) a = static_cast<int>(it - actions.begin());
  }
  if (a >= MaxPrepare || MaxPrepare - a < 2) return;
  const int size = static_cast<int>(actions.size());
  for (int i = 1; a + i < size && i < MaxPrepare - a; ++i) {
    ActionBase* act = actions[a + i].get();
    preparedAction = act;
    // Commands moved in front by a call may already have been prepared
    // further back in the list: each is prepared once.
    if (act->preparedAhead) continue;
    act->preparedAhead = true;
    act->Prepare();
  }
}

void ActionManager::Update() {
  if (pause || actions.empty()) return;
  StepScope scope;
  ActionBase* act = actions.front().get();
  const std::string key = act->location.field();
  switch (act->GetState()) {
    case ActionState::NotStart:
      // A command still loading blocks the whole queue, as nothing behind the head is ever
      // started.
      if (act->GetLoadingState() != LoadingState::Complete) return;  // its assets still load
      Log::Plain::Debug("doing :" + act->ClassName());
      if (!key.empty()) Setting::CheckReadedAndSetMode(key, act->location.cmdIdx);
      act->Do();
      return;
    case ActionState::Running:
      act->Update(0);
      return;
    case ActionState::Complete: {
      ++CMDNumber;
      if (!key.empty()) Setting::SetReaded(key, act->location.cmdIdx);
      act->End();
      BackupAction(*act);
      AVGStage::UpdateTrace(act->location);
      // End may already have emptied the list. Detach then finds nothing and Retire ignores the
      // null, while the scope above keeps the command alive up to here.
      Retire(Detach(act));
      checkPrepare();
      return;
    }
  }
}

engine::Routine ActionManager::UpdateRecover(engine::Component* host) {
  IsRecvoering = true;
  // The count starts as if the replayed commands had already finished; the loop below lowers only
  // RecoverNumber.
  CMDNumber = RecoverNumber;
  while (RecoverNumber > 0) {
    if (actions.empty()) {
      // A list shorter than the count still ends the loop: with 3 to replay and 2 commands, the
      // third round only counts down.
      --RecoverNumber;
      continue;
    }
    ActionBase* act = actions.front().get();
    while (act->GetLoadingState() != LoadingState::Complete) co_await engine::NextFrame{};
    // The head may have gone while its assets loaded (the scene ended).
    if (actions.empty() || actions.front().get() != act) continue;
    if (act->GetState() == ActionState::NotStart) {
      Log::Plain::Debug("doing :" + act->ClassName());
      // Recover's first step runs inside StartRoutine; a routine that
      // ended there needs no wait.
      const engine::RoutineHandle replay = host->StartRoutine(act->Recover());
      if (replay.Running()) co_await replay;
    }
    {
      // The scope opens after the last wait, so the step depth is never held across frames, which
      // would keep retired commands of every manager from being freed.
      StepScope scope;
      BackupAction(*act);
      act->End();
      Retire(Detach(act));
      checkPrepare();
    }
    --RecoverNumber;
  }
  IsRecvoering = false;
}

// Where an old entry is replaced, the removal comes first, as the other order could drop the new
// entry as well.
void ActionManager::BackupAction(const ActionBase& act) {
  const std::string& name = act.target;
  switch (act.dirtyType) {
    case SaveCond::NotSave: return;
    case SaveCond::TillRemove: LoadAndSave::AddAction(name, ActionStr(act.ClassName(), act.args)); return;
    case SaveCond::Remove: LoadAndSave::RemoveActions(name); return;
    case SaveCond::Latest:
      LoadAndSave::RemoveActions(name);
      LoadAndSave::AddAction(name, ActionStr(act.ClassName(), act.args));
      return;
    case SaveCond::LatestAction:
      LoadAndSave::RemoveActionsByType(name, act.ClassName());
      LoadAndSave::AddAction(name, ActionStr(act.ClassName(), act.args));
      return;
  }
}

// Unlike a finished command, this one is neither counted, marked read, kept for a save nor checked
// against the traces.
void ActionManager::RemoveFirst() {
  if (actions.empty()) return;
  StepScope scope;
  ActionBase* act = actions.front().get();
  act->End();
  Retire(Detach(act));
}

void ActionManager::RemoveAllActions() {
  List removed = std::move(actions);
  actions.clear();
  Retire(std::move(removed));
}

ActionManager::List ActionManager::TakeAllActions() {
  List list = std::move(actions);
  actions.clear();
  return list;
}

void ActionManager::ResetActions(List acts) {
  List removed = std::move(actions);
  actions = std::move(acts);
  std::erase(actions, nullptr);
  Retire(std::move(removed));
}

ExecutionTrace ActionManager::GetCmdLocation() {
  if (!instance) return {};
  if (instance->actions.empty()) return instance->location;
  return instance->actions.front()->location;
}

std::unique_ptr<ActionBase> ActionManager::Detach(const ActionBase* act) {
  auto it = std::find_if(actions.begin(), actions.end(), [act](const auto& p) { return p.get() == act; });
  if (it == actions.end()) return nullptr;
  std::unique_ptr<ActionBase> taken = std::move(*it);
  actions.erase(it);
  return taken;
}

void ActionManager::Retire(std::unique_ptr<ActionBase> removed) {
  if (!removed) return;
  // Cleared so the pointer cannot outlive its command. The next checkPrepare then scans from
  // position 0 and passes over those already flagged.
  if (removed.get() == preparedAction) preparedAction = nullptr;
  // Outside any step the command is destroyed when this parameter goes out of scope.
  if (g_stepDepth > 0) g_retired.push_back(std::move(removed));
}

void ActionManager::Retire(List&& removed) {
  for (auto& act : removed) Retire(std::move(act));
}

}  // namespace avg
