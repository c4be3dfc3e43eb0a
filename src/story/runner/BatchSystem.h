#pragma once
// Batches: the commands a story script groups to start together and whose
// ends the story waits for. The script queues the members into the pending
// list and closes the batch (BatchAction); the members and the closing
// command then enter the task list. Each member reports its real end once;
// the closing command completes when all of them have, and its end runs the
// batch-end handlers the members registered.
//
// One counter serves the running batch. A generation number tells batches
// apart: a command reports with the generation it started in, and the
// generation moves on whenever a batch is over for good (completed, passed
// over by a catch skip, or torn down by ResetBatch), so a late report from
// an old command is ignored instead of counting for the batch that runs now.
//
// Created with the system manager and reached as
// GameRegistry::Get<BatchSystem>(). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "src/story/runner/ActionBase.h"

namespace avg {

class BatchSystem {
 public:
  BatchSystem();
  ~BatchSystem();

  // The running game's batch system; null before the registry and the
  // system manager's second wave exist.
  static BatchSystem* Current();

  // Appends a command to the pending batch.
  void AddAction(std::unique_ptr<ActionBase> action);
  // Closes the pending batch and hands out its members in queueing order.
  // Commands that are no batch members are dropped; the last dialogue line
  // of a batch that also holds a choice becomes the choice's question
  // (" seltext:1"). Runs the batch-closed hook.
  std::vector<std::unique_ptr<ActionBase>> ExecAction();
  const std::vector<std::unique_ptr<ActionBase>>& PendingActions() const { return actionList; }

  // A member reports that its work has really ended (a warning names its
  // class). When the reporter was started in an earlier generation the
  // report is ignored (logged).
  void IncreaseFuncNum(const ActionBase* debugobj = nullptr);
  void IncreaseFuncNum(const BatchTicket& ticket);
  // Logs a warning and sets the counter to 0.
  void ResetFuncNum();
  // One less, not below 0.
  void ReduceFuncInWriteList();
  // A member passed over by a catch skip counts as ended; no log line.
  void CountSkippedMember() { ++_immeFuncNum; }
  int ImmeFuncNum() const { return _immeFuncNum; }

  // A second counter with its own operations; no command uses it.
  void SetTotalFuncNum(int totalcount) { _totalFuncNum = totalcount; }
  void ReduceTotalFuncNum(int count);
  int TotalFuncNum() const { return _totalFuncNum; }

  // Adds a handler to run once when the running batch ends; in the order
  // added, a handler added twice runs twice.
  void SetBatchEndEvent(std::function<void()> handle);
  // Runs the batch-end handlers now, when there are any, and clears them.
  void BatchEndFunc();
  bool HasBatchEndHandlers() const { return !_batchEndHandle.empty(); }

  // The batch is over for good: reports from commands started before this
  // no longer count.
  void RetireRunningBatch() { ++m_generation; }
  std::uint32_t Generation() const { return m_generation; }

  // Tears the batches down when a story is entered anew: the counter goes
  // to 0, the batch-end handlers are dropped without running, and the
  // running batch's commands are retired.
  void ResetBatch();

  // Filled in by the layers above. The stage clears its pending camera
  // parameters when a batch closes; when a batch starts it gets the members
  // (a member that creates a background moves the background camera's show
  // arguments on); `saveMainData` writes the main data file at each batch
  // start (by default through the running game's data module).
  std::function<void()> onBatchClosed;
  std::function<void(std::span<ActionBase* const> members)> onBatchStarted;
  std::function<void()> saveMainData;

 private:
  std::vector<std::unique_ptr<ActionBase>> actionList;
  std::vector<std::function<void()>> _batchEndHandle;
  // The list being run by BatchEndFunc, kept between batches with its room.
  std::vector<std::function<void()>> _runningBatchEnd;
  int _immeFuncNum = 0;
  int _totalFuncNum = 0;
  std::uint32_t m_generation = 0;
};

}  // namespace avg
