#include "src/frame/processes/ProcessTransfer.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Ref.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/Log.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessTransferInData.h"
#include "src/frame/processes/ProcessTransferSystem.h"
#include "src/stage/StageRestoredAction.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/story/runner/ActionFactory.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UISample.h"

namespace avg {

namespace {

using TaskList = AVGActionManager::TaskList;

constexpr std::string_view kMainCameraClass = "MainCameraRecordAction";
// The notice at the title when a story stopped at a script error; the
// shipped wording stands in while the table has no such row.
constexpr auto kScriptStoppedText = ENUM_COMMON_TEXTTYPE::ScriptStopped;

bool IsBatch(const ActionBase* action) { return dynamic_cast<const BatchAction*>(action) != nullptr; }

}  // namespace

int ProcessTransfer::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::Transfer); }

void ProcessTransfer::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  m_waiting = false;
  AVGModule* story = GameEntry::AVGModule();
  if (story) {
    story->LoadActionCompleteHandle = nullptr;
    story->LoadActionFailedHandle = nullptr;
  }
  const auto* record = std::any_cast<ProcessTransferInData>(&UserData());
  if (!record) {
    Log::Error("[ProcessTransfer] Entered without a transfer record; nothing to build");
    return;
  }
  m_startIndex = record->StartIndex;
  // A change of process inside the story call clears the entry data, so the
  // names are kept apart from it.
  m_script = record->TransferScriptName;
  m_func = record->TransferScriptFunc;
  if (record->PreLoadActionArgsList)
    _PreActionList = story ? RebuildPreActions(*record->PreLoadActionArgsList, story->Actions()) : TaskList{};
  else
    _PreActionList.clear();
  Log::Plain::Debug(engine::Format("[ProcessTransfer] Into {0} {1} at line {2}", m_script, m_func, m_startIndex));
  m_waiting = true;
  if (!story) {
    OnActionLoadFailed(AVGModule::LoadFailure::NotFound);
    return;
  }

  engine::Ref<ProcessTransfer> self(this);
  story->LoadActionCompleteHandle = [self](AVGActionManager& mgr) {
    if (ProcessTransfer* transfer = self.Get()) transfer->OnActionLoadSuccess(mgr);
  };
  story->LoadActionFailedHandle = [self](AVGModule::LoadFailure why) {
    if (ProcessTransfer* transfer = self.Get()) transfer->OnActionLoadFailed(why);
  };
  if (m_script.empty()) story->CallLuaFunc(m_func, false);
  else story->CallLuaFuncInFile(m_script, m_func, false);
}

void ProcessTransfer::OnActionLoadSuccess(AVGActionManager& mgr) {
  // Only the call this transfer made hands on; a later story function's end
  // (the handle stays set until the next transfer) is not a transfer.
  if (!m_waiting) return;
  m_waiting = false;
  if (m_startIndex >= 0 && !_PreActionList.empty()) {
    // The rebuilt commands fill the stage one by one as their pictures load:
    // the stage stays out of sight until the last of them has run, then
    // shows whole (the step that shows it closes the rebuilt commands).
    if (std::unique_ptr<StageRestoredAction> shown = StageRestoredAction::HideStage())
      _PreActionList.push_back(std::move(shown));
    AVGModule* story = GameEntry::AVGModule();
    SpliceInto(mgr, std::move(_PreActionList), m_startIndex, story ? story->Batches() : nullptr);
    _PreActionList.clear();
  }
  ChangeTo(static_cast<int>(ENUM_PROCESSTYPE::DramaWorld));
}

void ProcessTransfer::OnActionLoadFailed(AVGModule::LoadFailure why) {
  if (!m_waiting) return;
  const std::string where = m_script.empty() ? std::string("the current script") : m_script;
  if (why == AVGModule::LoadFailure::ScriptError) {
    m_waiting = false;
    ReturnAtScriptError();
    return;
  }
  if (why == AVGModule::LoadFailure::NotFound) {
    m_waiting = false;
    Log::Error("[ProcessTransfer] The story function {0} of {1} cannot be found; back to the title", m_func, where);
    GameSystemManager* systems = GameEntry::GameSystem();
    if (ProcessTransferSystem* transfers = systems ? systems->ProcessTransfer() : nullptr)
      transfers->DungeonTransferToHome();
    return;
  }
  // The function queued what it could: close the batch it left open (its
  // members would otherwise join the next function's first batch) and its
  // queue, as its end marker would, and the story plays that much.
  Log::Error("[ProcessTransfer] The story function {0} of {1} did not queue its end; it plays as far as it queued",
             m_func, where);
  AVGModule* story = GameEntry::AVGModule();
  if (!story) return;
  if (BatchSystem* batches = story->Batches(); batches && !batches->PendingActions().empty())
    story->AddActionByTrim(std::make_unique<BatchAction>(story));
  const ActionFactory& actions = story->Actions();
  std::unique_ptr<ActionBase> marker = actions.Has("EndFunctionAction") ? actions.Create("EndFunctionAction", "") : nullptr;
  // The marker's creation reports the queue complete; without the marker
  // class the report is made directly.
  if (m_waiting) story->ChangeLoadState();
  if (marker) story->AddActionByTrim(std::move(marker));
}

std::string ProcessTransfer::DescribeStop(const StoryScriptFailure& failure) {
  std::string text = failure.script.empty() ? std::string("Script ?") : "Script " + failure.script;
  if (!failure.function.empty()) text += ", function " + failure.function;
  if (failure.line > 0) text += engine::Format(", line {0}", failure.line);
  return text;
}

void ProcessTransfer::ReturnAtScriptError() {
  AVGModule* story = GameEntry::AVGModule();
  const StoryScriptFailure failure = story ? story->LastScriptFailure() : StoryScriptFailure{};
  const std::string place = DescribeStop(failure);
  Log::Error("[ProcessTransfer] The story stopped at a script error ({0}: {1}); back to the title", place,
             failure.message);
  // What the function queued before it stopped leads nowhere (its jump,
  // choice or return never came), so none of it plays: the teardown drops
  // the open batch and the queue with the rest of the play.
  GameSystemManager* systems = GameEntry::GameSystem();
  ProcessTransferSystem* transfers = systems ? systems->ProcessTransfer() : nullptr;
  if (!transfers) return;
  transfers->DungeonTransferToHome();
  // Over the title, so the player knows why the story ended; the one-tap
  // notice closes on the next tap.
  UIComponent* ui = GameEntry::UI();
  if (!ui) return;
  ::avg::GameCommonTextSystem* texts = systems->GameCommonTextSystem();
  std::string message = texts ? texts->GetCommonText(kScriptStoppedText) : std::string();
  if (message.empty()) message = "The story stopped at an error in its script.\n{0}";
  UISampleViewModel notice;
  notice.Content = engine::Format(message, place);
  ui->ShowUIForms<UISample>(std::move(notice));
}

AVGActionManager::TaskList ProcessTransfer::RebuildPreActions(const std::vector<std::string>& args,
                                                              const ActionFactory& factory) {
  // The state layer plans the replay (which class rebuilds each kind word,
  // the entries split at their first bar, the effects' flag parts, the main
  // camera last); only the latest main camera counts.
  TaskList rebuilt;
  std::unique_ptr<ActionBase> mainCamera;
  for (const SaveCommandReplayStep& step : PlanSaveCommandReplay(args)) {
    std::unique_ptr<ActionBase> action = factory.Create(step.ClassName, step.Text);
    if (!action) continue;
    if (step.ClassName == kMainCameraClass) mainCamera = std::move(action);
    else rebuilt.push_back(std::move(action));
  }
  if (mainCamera) rebuilt.push_back(std::move(mainCamera));
  return rebuilt;
}

void ProcessTransfer::SpliceInto(AVGActionManager& mgr, TaskList preActions, int startIndex, BatchSystem* batches) {
  TaskList tasks = mgr.TakeWaitingTalkList();
  // The commands the function's batch closes count, before any is trimmed.
  std::unordered_set<const ActionBase*> batched;
  for (const auto& action : tasks)
    if (const auto* close = dynamic_cast<const BatchAction*>(action.get()))
      for (const ActionBase* member : close->Members()) batched.insert(member);
  // Freed once the new list is in place: kept batch closes may still name them.
  TaskList dropped;

  // The lines before the resume line are not shown again; the first
  // command stays. With the resume line first, nothing lies between.
  auto resume = std::find_if(tasks.begin(), tasks.end(),
                             [startIndex](const std::unique_ptr<ActionBase>& a) { return a && a->Index == startIndex; });
  // The function's first command ran before the save, so what it did to the
  // stage is in the saved record: it runs ahead of the rebuilt stage, or a
  // first "remove every character" would clear the characters just restored.
  const bool firstRanBefore = resume != tasks.end() && resume != tasks.begin() && !IsBatch(tasks.front().get());
  if (resume != tasks.end() && resume - tasks.begin() > 1) {
    // What prepares the resume line itself (its glossary words) is in no
    // record: the commands of that kind after the last line before it stay.
    const auto trimmed = tasks.begin() + 1;
    auto ownFrom = resume;
    while (ownFrom != trimmed && !(*(ownFrom - 1) && (*(ownFrom - 1))->Index >= 0)) --ownFrom;
    TaskList kept;
    for (auto it = trimmed; it != resume; ++it) {
      if (it >= ownFrom && *it && (*it)->PreparesNextLine()) {
        (*it)->ResumesLine();
        kept.push_back(std::move(*it));
      } else {
        dropped.push_back(std::move(*it));
      }
    }
    const auto at = tasks.erase(trimmed, resume);
    tasks.insert(at, std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
  }

  TaskList spliced;
  spliced.push_back(std::make_unique<PreLoadAssetBundleAction>());

  // The rebuilt stage joins the first batch. A list without a batch close
  // still gets the rebuilt stage, as a batch of its own with every command
  // of the list, so a loaded save never resumes on an empty stage.
  auto firstBatch = std::find_if(tasks.begin(), tasks.end(), [](const auto& a) { return IsBatch(a.get()); });
  std::vector<ActionBase*> members;
  members.reserve(preActions.size() + static_cast<std::size_t>(firstBatch - tasks.begin()));
  for (const auto& action : preActions) members.push_back(action.get());
  // Of the commands before the first batch close, only those some batch
  // counted join: a command the function put in the list by itself (its
  // bundle barrier) never reports to a batch, and waiting for it would hold
  // the resumed line for ever. A list without any batch close has only
  // such commands, and they all join.
  for (auto it = tasks.begin(); it != firstBatch; ++it)
    if (firstBatch == tasks.end() || batched.contains(it->get())) members.push_back(it->get());
  auto batch = std::make_unique<BatchAction>(std::move(members), batches);
  auto ahead = tasks.begin();
  if (firstRanBefore && ahead != firstBatch) spliced.push_back(std::move(*ahead++));
  for (auto& action : preActions) spliced.push_back(std::move(action));
  for (auto it = ahead; it != firstBatch; ++it) spliced.push_back(std::move(*it));
  spliced.push_back(std::move(batch));
  if (firstBatch != tasks.end()) {
    dropped.push_back(std::move(*firstBatch));
    ++firstBatch;
  }
  tasks.erase(tasks.begin(), firstBatch);

  // A later batch close that lost members to the trimming would wait for
  // reports that never come (and name freed commands): it becomes a batch of
  // the members still in the list.
  if (!dropped.empty()) {
    std::unordered_set<const ActionBase*> gone;
    for (const auto& action : dropped) gone.insert(action.get());
    for (auto& action : tasks) {
      const auto* close = dynamic_cast<const BatchAction*>(action.get());
      if (!close) continue;
      const auto kept = close->Members();
      if (std::none_of(kept.begin(), kept.end(), [&gone](const ActionBase* m) { return gone.count(m) > 0; })) continue;
      std::vector<ActionBase*> survivors;
      for (ActionBase* member : kept)
        if (!gone.count(member)) survivors.push_back(member);
      action = std::make_unique<BatchAction>(std::move(survivors), batches);
    }
  }

  for (auto& action : tasks) spliced.push_back(std::move(action));
  mgr.SetWaitingTalkList(std::move(spliced));
}

}  // namespace avg
