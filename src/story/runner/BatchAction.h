#pragma once
// The command that closes a batch. Made by the script's batch close, it
// moves the pending members into the task list (numbering the dialogue lines
// and choices) and is then appended behind them by the caller. In the list
// it starts once the last member has started, and completes when every
// member has reported its end (the count is reset and the batch retired);
// its End runs the batch-end handlers once.
#include <span>
#include <vector>

#include "src/story/runner/ActionBase.h"

namespace avg {

class AVGModule;
class BatchSystem;

class BatchAction : public ActionBase {
 public:
  // Closes the running game's pending batch.
  BatchAction();
  // Closes `module`'s pending batch into its current task list; without
  // members (or without a module) the command is Complete at once.
  explicit BatchAction(AVGModule* module);
  // A batch of commands the caller places in the task list itself (a loaded
  // save's rebuilt stage). Empty: the count is reset and the command is
  // Complete at once.
  explicit BatchAction(std::vector<ActionBase*> members, BatchSystem* batches);

  void Do() override;
  void Update(float time) override;
  void End() override;

  std::span<ActionBase* const> Members() const { return actionList; }
  bool HasMember(const ActionBase* action) const;

 private:
  BatchSystem* Batches() const;

  std::vector<ActionBase*> actionList;  // owned by the task list
  BatchSystem* m_batches = nullptr;
};

}  // namespace avg
