#include "src/story/runner/AVGActionManager.h"

#include <iterator>
#include <utility>

#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/commands/CatchEndAction.h"
#include "src/story/commands/CatchStartAction.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"

namespace avg {

namespace {

// Counts the steps on the stack; when the outermost returns, the commands
// that left the list during it are freed.
class StepScope {
 public:
  StepScope(int& depth, AVGActionManager::TaskList& retired) : depth_(depth), retired_(retired) { ++depth_; }
  ~StepScope() {
    if (--depth_ == 0 && !retired_.empty()) retired_.clear();
  }

 private:
  int& depth_;
  AVGActionManager::TaskList& retired_;
};

}  // namespace

AVGActionManager::AVGActionManager(const TaskListContext* context) : m_context(context) {}

AVGActionManager::~AVGActionManager() = default;

void AVGActionManager::Update(float time) {
  if (m_pause || m_position < 0 || m_position >= static_cast<int>(m_WaitingTask.size())) return;
  StepScope scope(m_stepping, m_retired);
  const int position = m_position;
  ActionBase* action = m_WaitingTask[position].get();
  switch (action->GetState()) {
    case ActionState::NotStart:
      switch (action->GetLoadingState()) {
        case LoadingState::NotLoading:
          action->ActionLoadingState = LoadingState::PreLoad;
          if (m_context && m_context->preloadStarted) m_context->preloadStarted();
          return;
        case LoadingState::PreLoad:
          action->Prepare();
          return;
        case LoadingState::Loading:
          return;
        case LoadingState::Complete: {
          if (m_context && m_context->preloadEnded) m_context->preloadEnded();
          BatchSystem* batches = m_context ? m_context->batches : nullptr;
          action->StampBatch(batches, batches ? batches->Generation() : 0);
          action->Do();
          return;
        }
      }
      return;
    case ActionState::Running:
      action->Update(time);
      return;
    case ActionState::Complete: {
      action->End();
      // The command rearranged the list in its End: the list goes on from
      // wherever that left it.
      if (!StillAt(position, action)) return;
      int next = position + 1;
      if (dynamic_cast<const CatchStartAction*>(action) && !FeelingEffectsShown()) next = CatchSkip(position);
      m_position = next;
      if (m_position == static_cast<int>(m_WaitingTask.size()) && m_OnExecuteComplete) m_OnExecuteComplete();
      return;
    }
  }
}

int AVGActionManager::CatchSkip(int start) {
  const int size = static_cast<int>(m_WaitingTask.size());
  int end = start + 1;
  while (end < size && !dynamic_cast<const CatchEndAction*>(m_WaitingTask[end].get())) ++end;
  // No end marker: the block is not closed, so it plays.
  if (end == size) return start + 1;

  BatchSystem* batches = m_context ? m_context->batches : nullptr;
  if (!batches) return end;
  // A batch that closes inside the block is over: its closing command never
  // runs, so its count starts afresh and its late reports are ignored.
  int firstOfRunning = start + 1;
  for (int i = start + 1; i < end; ++i) {
    if (dynamic_cast<const BatchAction*>(m_WaitingTask[i].get())) {
      batches->ResetFuncNum();
      batches->RetireRunningBatch();
      firstOfRunning = i + 1;
    }
  }
  // The batch that runs when the list resumes at the end marker closes after
  // it. Its members in the block never run, so they count as ended now;
  // anything else in the block (commands queued straight into the list,
  // members of batches closed inside it) does not count.
  const BatchAction* closing = nullptr;
  for (int i = end + 1; i < size && !closing; ++i) closing = dynamic_cast<const BatchAction*>(m_WaitingTask[i].get());
  if (closing)
    for (int i = firstOfRunning; i < end; ++i)
      if (closing->HasMember(m_WaitingTask[i].get())) batches->CountSkippedMember();
  return end;
}

bool AVGActionManager::FeelingEffectsShown() const {
  return m_context && m_context->feelingEffectsShown && m_context->feelingEffectsShown();
}

bool AVGActionManager::StillAt(int position, const ActionBase* action) const {
  return m_position == position && position < static_cast<int>(m_WaitingTask.size()) &&
         m_WaitingTask[position].get() == action;
}

ActionBase* AVGActionManager::AddTask(std::unique_ptr<ActionBase> task) {
  if (!task) return nullptr;
  m_WaitingTask.push_back(std::move(task));
  return m_WaitingTask.back().get();
}

ActionBase* AVGActionManager::AddTaskLaterCurrentPosition(std::unique_ptr<ActionBase> task) {
  if (!task || m_position < 0 || m_position >= static_cast<int>(m_WaitingTask.size())) return nullptr;
  return m_WaitingTask.insert(m_WaitingTask.begin() + m_position + 1, std::move(task))->get();
}

void AVGActionManager::AddTaskListLaterCurrentPosition(TaskList tasklist) {
  if (m_position < 0 || m_position >= static_cast<int>(m_WaitingTask.size())) return;
  std::erase(tasklist, nullptr);
  m_WaitingTask.insert(m_WaitingTask.begin() + m_position + 1, std::make_move_iterator(tasklist.begin()),
                       std::make_move_iterator(tasklist.end()));
}

ActionBase* AVGActionManager::AddTaskExceptIndex(std::unique_ptr<ActionBase> task) {
  ActionBase* placed = AddTask(std::move(task));
  if (placed) placed->Prepare();
  return placed;
}

void AVGActionManager::StartPreload(const std::function<void()>&) {
  for (std::size_t i = static_cast<std::size_t>(m_position) + 1; i < m_WaitingTask.size(); ++i) {
    ActionBase* action = m_WaitingTask[i].get();
    if (dynamic_cast<const PreLoadAssetBundleAction*>(action)) break;
    action->PreLoad();
  }
}

ActionBase* AVGActionManager::GetCurActionBase() const {
  if (m_position < 0 || m_position >= static_cast<int>(m_WaitingTask.size())) return nullptr;
  return m_WaitingTask[m_position].get();
}

void AVGActionManager::Retire(TaskList&& removed) {
  if (m_stepping == 0) return;  // `removed` goes when the caller's copy does
  for (auto& action : removed) m_retired.push_back(std::move(action));
}

void AVGActionManager::Reset() {
  RemoveAllTasks();
  m_position = 0;
}

void AVGActionManager::RemoveAllTasks() {
  TaskList removed = std::move(m_WaitingTask);
  m_WaitingTask.clear();
  Retire(std::move(removed));
}

void AVGActionManager::OnDispose() {
  RemoveAllTasks();
  m_pause = false;
}

void AVGActionManager::Start(int index, std::function<void()> handle) {
  StartPos = index;
  m_OnExecuteComplete = std::move(handle);
}

AVGActionManager::TaskList AVGActionManager::TakeWaitingTalkList() {
  TaskList list = std::move(m_WaitingTask);
  m_WaitingTask.clear();
  return list;
}

void AVGActionManager::SetWaitingTalkList(TaskList list) {
  TaskList removed = std::move(m_WaitingTask);
  m_WaitingTask = std::move(list);
  std::erase(m_WaitingTask, nullptr);
  Retire(std::move(removed));
}

}  // namespace avg
