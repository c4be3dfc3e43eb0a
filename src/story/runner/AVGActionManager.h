#pragma once
// The task list of the story function being played: its commands in playing
// order and a position. Each frame Update moves the command at the position
// one step through its life cycle (preload, prepare, start, update, end), so
// a command that completes in its Do is ended in the next frame and costs
// two frames. After a CatchStartAction, with the affection effects off, the
// list jumps to the next CatchEndAction. No step allocates.
//
// The list owns its commands. A command may change the list from inside its
// own step (insert behind itself, clear it, replace it): commands taken off
// the list during a step are kept alive until the step has returned.
#include <functional>
#include <memory>
#include <vector>

#include "src/story/runner/ActionBase.h"

namespace avg {

class BatchSystem;

// What a task list reaches outside itself; owned by the story module, which
// outlives its lists.
struct TaskListContext {
  // Where catch skips count and what started commands report to; may be null.
  BatchSystem* batches = nullptr;
  // The loading indicator: a command's resource loading begins / the command
  // is ready to start.
  std::function<void()> preloadStarted;
  std::function<void()> preloadEnded;
  // The player's affection-effect switch; without it the effects count as off.
  std::function<bool()> feelingEffectsShown;
};

class AVGActionManager {
 public:
  using TaskList = std::vector<std::unique_ptr<ActionBase>>;

  // An empty list at position 0, not paused.
  explicit AVGActionManager(const TaskListContext* context = nullptr);
  ~AVGActionManager();
  AVGActionManager(const AVGActionManager&) = delete;
  AVGActionManager& operator=(const AVGActionManager&) = delete;

  // One life-cycle step of the current command; `time` is the scaled frame time.
  void Update(float time);

  // Each returns the command as placed, or null when it was dropped.
  ActionBase* AddTask(std::unique_ptr<ActionBase> task);
  // Right after the current command (appended when it is the last); dropped
  // when the position lies outside the list.
  ActionBase* AddTaskLaterCurrentPosition(std::unique_ptr<ActionBase> task);
  void AddTaskListLaterCurrentPosition(TaskList tasklist);
  // Appends and calls the command's Prepare at once.
  ActionBase* AddTaskExceptIndex(std::unique_ptr<ActionBase> task);

  // PreLoad on the commands after the current one, up to the first
  // bundle-preload barrier. `completeHandle` is not used.
  void StartPreload(const std::function<void()>& completeHandle = {});

  // The command at the position; null when the position lies beyond the list.
  ActionBase* GetCurActionBase() const;

  // Empties the list, position 0.
  void Reset();
  // Empties the list; the position stays.
  void RemoveAllTasks();
  // Empties the list and unpauses; the position stays.
  void OnDispose();

  // Records a start index (nothing reads it) and optionally the end-of-list callback.
  void Start(int index) { StartPos = index; }
  void Start(int index, std::function<void()> handle);

  int Position() const { return m_position; }
  void SetPosition(int position) { m_position = position; }
  bool Pause() const { return m_pause; }
  void SetPause(bool pause) { m_pause = pause; }
  int StartPos = 0;

  const TaskList& WaitingTalkList() const { return m_WaitingTask; }
  // Hands the whole list out (leaving it empty) to be rearranged and set
  // back; not from inside a command's step.
  TaskList TakeWaitingTalkList();
  void SetWaitingTalkList(TaskList list);

 private:
  // Where the list goes on after the CatchStartAction at `start`.
  int CatchSkip(int start);
  bool FeelingEffectsShown() const;
  bool StillAt(int position, const ActionBase* action) const;
  // Keeps commands that leave the list while a step runs.
  void Retire(TaskList&& removed);

  TaskList m_WaitingTask;
  bool m_pause = false;
  int m_position = 0;
  std::function<void()> m_OnExecuteComplete;
  const TaskListContext* m_context = nullptr;
  int m_stepping = 0;
  TaskList m_retired;
};

}  // namespace avg
