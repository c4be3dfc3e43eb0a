#include "src/story/runner/BatchSystem.h"

#include <utility>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/core/Type.h"
#include "src/state/GameDataSystem.h"
#include "src/story/choice/SelectFunctionAction.h"
#include "src/story/talk/TalkAction.h"

namespace avg {

// Every batch start writes the main data, coalesced with the other
// line-by-line writes (the write goes to the writer thread; the frame does
// not wait on the disk).
BatchSystem::BatchSystem() {
  saveMainData = [] {
    if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->SaveMainDataSoon();
  };
}
BatchSystem::~BatchSystem() = default;

BatchSystem* BatchSystem::Current() {
  return GameRegistry::Get<BatchSystem>();
}

void BatchSystem::AddAction(std::unique_ptr<ActionBase> action) {
  if (action) actionList.push_back(std::move(action));
}

std::vector<std::unique_ptr<ActionBase>> BatchSystem::ExecAction() {
  std::vector<std::unique_ptr<ActionBase>> members;
  members.reserve(actionList.size());
  TalkAction* lastTalk = nullptr;
  SelectFunctionAction* lastChoice = nullptr;
  for (std::unique_ptr<ActionBase>& action : actionList) {
    // Camera parameters did their work when they were made.
    if (!action->IsBatchMember()) continue;
    if (auto* talk = dynamic_cast<TalkAction*>(action.get())) lastTalk = talk;
    if (auto* choice = dynamic_cast<SelectFunctionAction*>(action.get())) lastChoice = choice;
    members.push_back(std::move(action));
  }
  if (lastTalk && lastChoice) {
    lastTalk->args += " seltext:1";
    lastTalk->SetSelText(true);
  }
  actionList.clear();
  if (onBatchClosed) onBatchClosed();
  return members;
}

void BatchTicket::Report() const {
  if (batches) batches->IncreaseFuncNum(*this);
}

void BatchSystem::IncreaseFuncNum(const ActionBase* debugobj) {
  if (!debugobj) {
    ++_immeFuncNum;
    return;
  }
  BatchTicket ticket = debugobj->EndTicket();
  // Stamped by another batch system, the command is counted here unchecked.
  if (ticket.batches != this) ticket = BatchTicket{this, 0, false, ticket.reporter};
  IncreaseFuncNum(ticket);
}

void BatchSystem::IncreaseFuncNum(const BatchTicket& ticket) {
  const std::string name = ticket.reporter ? Type::ShortName(*ticket.reporter) : std::string();
  if (ticket.stamped && ticket.generation != m_generation) {
    Log::Info("ImmeFuncNum: ignored the end of {0}, which belongs to a batch that is over", name);
    return;
  }
  if (ticket.reporter) Log::Warning("ImmeFuncNum 加一：{0}", name);
  ++_immeFuncNum;
}

void BatchSystem::ResetFuncNum() {
  Log::Warning("ImmeFuncNum 重置為零");
  _immeFuncNum = 0;
}

void BatchSystem::ReduceFuncInWriteList() {
  if (_immeFuncNum > 0) --_immeFuncNum;
}

void BatchSystem::ReduceTotalFuncNum(int count) {
  _totalFuncNum -= count;
  if (_totalFuncNum < 0) _totalFuncNum = 0;
}

void BatchSystem::SetBatchEndEvent(std::function<void()> handle) {
  if (handle) _batchEndHandle.push_back(std::move(handle));
}

void BatchSystem::BatchEndFunc() {
  if (_batchEndHandle.empty()) return;
  // A handler may register the next batch's handlers; those stay. The two
  // lists trade places, so neither allocates once both have room.
  std::vector<std::function<void()>> handlers;
  handlers.swap(_runningBatchEnd);
  handlers.swap(_batchEndHandle);
  struct GiveBack {
    std::vector<std::function<void()>>& list;
    std::vector<std::function<void()>>& spare;
    ~GiveBack() {
      list.clear();
      if (spare.capacity() < list.capacity()) spare.swap(list);
    }
  } giveBack{handlers, _runningBatchEnd};
  for (auto& handler : handlers) handler();
}

void BatchSystem::ResetBatch() {
  ResetFuncNum();
  _batchEndHandle.clear();
  // Commands queued for a batch that was never closed belong to the story
  // being left; they must not join the next story's first batch.
  actionList.clear();
  RetireRunningBatch();
}

}  // namespace avg
