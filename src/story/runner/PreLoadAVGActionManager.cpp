/*
 * Adding a command takes ownership and prepares it at once, so its loading overlaps with whatever
 * plays before it. Update then drives the command at m_Position by its state and moves on only
 * after End. m_Position counts list entries while m_TaskIndex counts started commands other than
 * flag commands, so the two drift apart at every flag command.
 */
#include "src/story/runner/PreLoadAVGActionManager.h"

#include <algorithm>

namespace avg {

bool PreLoadAVGActionManager::IsFlagCommand(const ActionBase& action) {
  return action.ClassName() == "TransferFlagAction";
}

void PreLoadAVGActionManager::AddTask(std::unique_ptr<ActionBase> action) {
  if (!action) return;
  // The reference is taken before the move, because `action` is null once the list owns the
  // command.
  ActionBase& added = *action;
  m_WaitingTask.push_back(std::move(action));
  added.Prepare();
}

void PreLoadAVGActionManager::AddTaskExceptIndex(std::unique_ptr<ActionBase> action) { AddTask(std::move(action)); }

void PreLoadAVGActionManager::Reset() {
  m_WaitingTask.clear();
  m_TaskIndex = -1;
  m_Position = 0;
}

void PreLoadAVGActionManager::OnDispose() {
  m_WaitingTask.clear();
  m_pause = false;
}

void PreLoadAVGActionManager::Start(int index, std::function<void()> onComplete) {
  m_Position = index;
  m_OnExecuteComplete = std::move(onComplete);
}

// With one flag command among the first three entries, Start(3) gives 3 + 1 + 1 = 5, while
// Start(0) stays at 0. Only the counting is capped at the list size; a position past the end makes
// GetCurActionBase return null and Update idle.
void PreLoadAVGActionManager::Start(int index) {
  m_Position = index;
  if (index < 1) return;
  const int counted = std::min(index, static_cast<int>(m_WaitingTask.size()));
  const auto flags = std::count_if(m_WaitingTask.begin(), m_WaitingTask.begin() + counted,
                                   [](const auto& a) { return a && IsFlagCommand(*a); });
  m_Position = index + 1 + static_cast<int>(flags);
}

ActionBase* PreLoadAVGActionManager::GetCurActionBase() const {
  if (m_Position < 0 || m_Position >= static_cast<int>(m_WaitingTask.size())) return nullptr;
  return m_WaitingTask[static_cast<std::size_t>(m_Position)].get();
}

void PreLoadAVGActionManager::Update() {
  if (m_pause) return;
  ActionBase* action = GetCurActionBase();
  if (!action) return;
  switch (action->GetState()) {
    case ActionState::NotStart:
      // A command still loading is left as it is and asked again at the next Update.
      if (action->GetLoadingState() != LoadingState::Complete) return;
      action->Do();
      if (!IsFlagCommand(*action)) ++m_TaskIndex;
      return;
    case ActionState::Running: action->Update(0); return;
    case ActionState::Complete:
      action->End();
      ++m_Position;
      if (m_Position == static_cast<int>(m_WaitingTask.size()) && m_OnExecuteComplete) m_OnExecuteComplete();
      return;
  }
}

}  // namespace avg
