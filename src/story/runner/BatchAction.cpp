/*
 * Waits for a group of commands by comparing the batch system's counter with the size of the
 * member list. The constructors fix that list, Do passes it to the start hook, Update polls the
 * counter and End runs the batch-end handlers. The members are held as plain pointers.
 */
#include "src/story/runner/BatchAction.h"

#include <algorithm>
#include <utility>

#include "src/core/Log.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/BatchSystem.h"

namespace avg {

BatchAction::BatchAction() : BatchAction(AVGModule::Current()) {}

BatchAction::BatchAction(AVGModule* module) : m_batches(module ? module->Batches() : nullptr) {
  // A member for which the module returns null is left out, so Update does not wait for its
  // report.
  if (m_batches)
    for (std::unique_ptr<ActionBase>& member : m_batches->ExecAction())
      if (ActionBase* placed = module->AddActionByTrim(std::move(member))) actionList.push_back(placed);
  if (actionList.empty()) state = ActionState::Complete;
}

BatchAction::BatchAction(std::vector<ActionBase*> members, BatchSystem* batches)
    : actionList(std::move(members)), m_batches(batches) {
  // Nulls would raise the member count without ever reporting an end.
  std::erase(actionList, nullptr);
  if (!actionList.empty()) return;
  if (m_batches) m_batches->ResetFuncNum();
  state = ActionState::Complete;
}

// The stamp set just before Do wins over the system given at construction.
BatchSystem* BatchAction::Batches() const { return StampedBatchSystem() ? StampedBatchSystem() : m_batches; }

bool BatchAction::HasMember(const ActionBase* action) const {
  return std::find(actionList.begin(), actionList.end(), action) != actionList.end();
}

void BatchAction::Do() {
  BatchSystem* batches = Batches();
  if (batches && batches->onBatchStarted) batches->onBatchStarted(actionList);
  state = ActionState::Running;
  if (batches && batches->saveMainData) batches->saveMainData();
}

void BatchAction::Update(float) {
  BatchSystem* batches = Batches();
  // Nothing can count without a batch system.
  if (!batches) {
    state = ActionState::Complete;
    return;
  }
  const int reported = batches->ImmeFuncNum();
  const int members = static_cast<int>(actionList.size());
  // Members start earlier and may already have reported, which is why Do does not reset the
  // counter. With three members, two reports keep waiting and the third completes.
  if (reported < members) return;
  if (reported > members) Log::Warning("BatchAction: {0} ends reported for a batch of {1} members", reported, members);
  state = ActionState::Complete;
  batches->ResetFuncNum();
  // The new generation makes late reports from this batch's stamped members ignored, so they
  // cannot count towards the next one.
  batches->RetireRunningBatch();
}

void BatchAction::End() {
  actionList.clear();
  if (BatchSystem* batches = Batches()) batches->BatchEndFunc();
}

}  // namespace avg
