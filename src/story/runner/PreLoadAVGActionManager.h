#pragma once
// A list runner that prepares each command as it is added, then runs the
// list one command at a time: a command starts once its resources are
// complete, is updated while it runs and ended when it completes. Nothing
// in the game makes one; it is a runner for stories whose commands load
// while earlier ones play.
#include <functional>
#include <memory>
#include <vector>

#include "src/story/runner/ActionBase.h"

namespace avg {

class PreLoadAVGActionManager {
 public:
  using TaskList = std::vector<std::unique_ptr<ActionBase>>;

  // Both append the command and call its Prepare at once.
  void AddTask(std::unique_ptr<ActionBase> action);
  void AddTaskExceptIndex(std::unique_ptr<ActionBase> action);
  void RemoveAllTasks() { m_WaitingTask.clear(); }
  void Reset();
  void OnDispose();

  bool Pause() const { return m_pause; }
  void SetPause(bool pause) { m_pause = pause; }
  int TaskIndex() const { return m_TaskIndex; }
  int Position() const { return m_Position; }

  // Runs from `index`; `onComplete` is told when the last command has ended.
  void Start(int index, std::function<void()> onComplete);
  // Runs from `index`: from 1 on, past it and past the flag commands among
  // the first `index` commands (they do not count as positions).
  void Start(int index);
  ActionBase* GetCurActionBase() const;
  // One step of the command at the current position.
  void Update();

  const TaskList& Tasks() const { return m_WaitingTask; }

 private:
  static bool IsFlagCommand(const ActionBase& action);

  TaskList m_WaitingTask;
  bool m_pause = false;
  int m_TaskIndex = -1;
  int m_Position = 0;
  std::function<void()> m_OnExecuteComplete;
};

}  // namespace avg
