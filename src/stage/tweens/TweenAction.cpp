#include "src/stage/tweens/TweenAction.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/stage/tweens/TweenFactory.h"

namespace avg {

namespace {

// The older script form names its target with a lower-case "name" key and
// no tween ids; its keys are not parameters of the tween record.
bool IsOlderForm(std::string_view text) {
  return (text.starts_with("name:") || text.find(" name:") != std::string_view::npos) &&
         text.find("FuncName:") == std::string_view::npos;
}

}  // namespace

TweenAction::TweenAction(std::string_view text) : argStruct(IsOlderForm(text) ? std::string_view{} : text) {
  args = std::string(text);
  if (IsOlderForm(text)) {
    m_olderForm = true;
  } else if (argStruct.FuncName.empty()) {
    Log::Plain::Error(engine::Format("TweenAction: no tween named (FuncName) in \"{0}\"", text));
  } else {
    std::string_view list = argStruct.FuncName;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find('|', start);
      if (end == std::string_view::npos) end = list.size();
      const std::string_view id = list.substr(start, end - start);
      start = end + 1;
      std::unique_ptr<BaseTween> tween = TweenFactory::GetTween(id);
      if (!tween) continue;
      tween->Init(&argStruct, [this] { OnTweenComplete(); }, args);
      tweenFuncList.push_back(std::move(tween));
      tweenNameList.emplace_back(id);
    }
  }
  m_tweenListCount = static_cast<int>(tweenFuncList.size());
}

TweenAction::~TweenAction() = default;

void TweenAction::Prepare() {
  ActionLoadingState = LoadingState::Complete;
  for (const std::string& name : tweenNameList)
    if (name == "4") ActionLoadingState = TweenStage::PictureLoaded() ? LoadingState::Complete : LoadingState::Loading;
}

void TweenAction::Do() {
  // Each step is in the debug log (--verbose), so a story's stage can be followed.
  Log::Plain::Debug(engine::Format("TweenAction: Do ({0})", args));
  if (m_olderForm) {
    // Played, not replayed: the same keys over their time "t".
    ParseOlderKeys();
    mapingKeys("layer:l  alpha:a  color:c  rotate:r time:t  ax:x  ay:y  az:l  z:l");
    state = ActionState::Running;
    auto t = fdict.find("t");
    setupArgs(t == fdict.end() ? 0.0f : t->second);
    if (state == ActionState::Complete && StampedBatchSystem()) Finish();
    return;
  }
  if (tweenFuncList.empty()) {
    // Nothing will ever report: the command's end is its start.
    Log::Plain::Warning(engine::Format("TweenAction: \"{0}\" makes no tween; it ends at once", args));
    state = ActionState::Complete;
    Finish();
    return;
  }
  // The last tween decides: Running holds the task list until it reports.
  for (const std::unique_ptr<BaseTween>& tween : tweenFuncList) {
    tween->Execute();
    state = tween->IsExecute() ? ActionState::Complete : ActionState::Running;
  }
  if (m_reportedEnd) state = ActionState::Complete;
}

void TweenAction::End() { Log::Plain::Debug("TweenAction: End"); }

void TweenAction::Update(float time) {
  for (const std::unique_ptr<BaseTween>& tween : tweenFuncList) tween->Update(time);
}

void TweenAction::OnTweenComplete() {
  m_tweenListCount -= 1;
  if (m_tweenListCount > 0) return;
  state = ActionState::Complete;
  Finish();
}

void TweenAction::Finish() {
  if (m_reportedEnd) return;
  m_reportedEnd = true;
  ReportEnd();
}

}  // namespace avg
