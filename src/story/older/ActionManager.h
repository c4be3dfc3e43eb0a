#pragma once
// The command queue of the older scene-based story driver. Scripts queue
// commands into ActionManager::instance; the stage steps the root manager
// once a frame. The head of the list is the running command; the commands
// at list positions 0 to 9 are prepared ahead (each once, in list order).
// A finished command is counted, marked read under its location's key,
// ended, kept for the text saves by its save condition, and may pop the
// stage's innermost call trace.
//
// A call into other script code fills a fresh manager, whose commands then
// move in front of the caller's (AddFront): the called code runs first.
//
// The manager owns its commands. A command may change the list from inside
// its own step (a jump empties it); commands taken off the list meanwhile
// live until the outermost step has returned.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Component;
}
#include "src/story/runner/ActionBase.h"
#include "src/story/runner/ExecutionTrace.h"

namespace avg {

class ActionManager {
 public:
  using List = std::vector<std::unique_ptr<ActionBase>>;
  static constexpr int kMaxPrepare = 10;

  // An empty list at `location`; it becomes the instance.
  explicit ActionManager(ExecutionTrace location = {});
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // The manager that receives the commands scripts queue; null when none.
  static ActionManager* instance;

  // Stamps the location (this manager's call kind, file and function, and
  // the number of commands before it as its index), appends, prepares ahead.
  ActionBase* AddAction(std::unique_ptr<ActionBase> act);
  // The list becomes `acts` followed by the previous list.
  void AddFront(List acts);
  // One step of the head command (see the top of the file).
  void Update();
  // The replay of a loaded save: RecoverNumber commands run through their
  // Recover routines, kept and ended without read state or traces.
  // `host` hosts the commands' Recover routines (the stage).
  engine::Routine UpdateRecover(engine::Component* host);

  // Ends and removes the head command; nothing when the list is empty.
  void RemoveFirst();
  void RemoveAllActions();
  const List& GetAllActoins() const { return actions; }
  List TakeAllActions();
  void ResetActions(List acts);
  ActionBase* GetPrepared() const { return preparedAction; }
  void SetPrepared(ActionBase* act) { preparedAction = act; }
  // Prepares the commands standing below position 10 that have not been.
  void checkPrepare();

  // The location of the instance's head command, or of the instance itself
  // when its list is empty; a default trace without an instance.
  static ExecutionTrace GetCmdLocation();

  // The text saves' record of a finished command, by its save condition.
  static void BackupAction(const ActionBase& act);

  bool pause = false;
  ExecutionTrace location;
  std::int32_t CMDNumber = 0;
  std::int32_t RecoverNumber = 0;
  bool IsRecvoering = false;
  int MaxPrepare = kMaxPrepare;

 private:
  void Retire(List&& removed);
  void Retire(std::unique_ptr<ActionBase> removed);
  // Takes `act` off the list (found by reference).
  std::unique_ptr<ActionBase> Detach(const ActionBase* act);

  List actions;
  ActionBase* preparedAction = nullptr;
};

}  // namespace avg
