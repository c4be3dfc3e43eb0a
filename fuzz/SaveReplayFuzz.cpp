// libFuzzer entry: a saved stage-state list ("BGM|stype:bgm path:bgm_story",
// "TalkType|talktype:1", "MainCamera|posx:0 posy:0 ...", one entry a line)
// as a loaded save brings it back: the replay plan, the commands the
// transfer rebuilds from it through the game's own factory, and each
// command run as the task list runs it, with no game around it (nothing to
// load from, no stage, no sound). Every planned step is built, in the
// plan's order with the latest main camera last; a command that cannot
// load stays unstarted; the rest run to their end. Nothing may throw,
// overrun or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "src/frame/processes/ProcessTransfer.h"
#include "src/stage/StageActions.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/story/runner/ActionFactory.h"
#include "src/story/runner/StoryActions.h"

namespace {

constexpr std::string_view kMainCamera = "MainCameraRecordAction";
// Frames a command may take: loads that never come stop after a few, and a
// running command (a fade, a wait) is left after a few seconds.
constexpr int kPrepareFrames = 3;
constexpr int kRunFrames = 90;
constexpr float kFrame = 1.0f / 30;

avg::ActionFactory& Factory() {
  // As the wiring fills the story module's factory.
  static avg::ActionFactory* factory = [] {
    auto* f = new avg::ActionFactory();
    avg::RegisterStoryActions(*f);
    avg::RegisterStageActions(*f);
    return f;
  }();
  return *factory;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void Run(avg::ActionBase& action) {
  engine::Runtime& runtime = avgfuzz::SharedRuntime();
  action.PreLoad();
  for (int frame = 0; frame < kPrepareFrames && action.GetLoadingState() != avg::LoadingState::Complete; ++frame) {
    action.Prepare();
    runtime.Step(kFrame);
  }
  if (action.GetLoadingState() != avg::LoadingState::Complete) return;
  action.Do();
  for (int frame = 0; frame < kRunFrames && action.GetState() == avg::ActionState::Running; ++frame) {
    action.Update(kFrame);
    runtime.Step(kFrame);
  }
  if (action.GetState() == avg::ActionState::Complete) action.End();
}

}  // namespace

// The replay table as the game's wiring fills it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  avg::RegisterStorySaveReplays();
  avg::RegisterStageSaveReplays();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  avgfuzz::SharedRuntime();
  const std::vector<std::string> saved = Lines(avgfuzz::Text(data, size));

  // What the plan asks for, main camera last and only the latest one.
  std::vector<std::string> expected;
  std::string camera;
  bool hasCamera = false;
  for (const avg::SaveCommandReplayStep& step : avg::PlanSaveCommandReplay(saved)) {
    if (step.ClassName == kMainCamera) {
      hasCamera = true;
      camera = step.Text;
    } else {
      expected.push_back(step.ClassName + "(" + step.Text + ")");
    }
  }
  if (hasCamera) expected.push_back(std::string(kMainCamera) + "(" + camera + ")");

  avg::AVGActionManager::TaskList rebuilt = avg::ProcessTransfer::RebuildPreActions(saved, Factory());
  if (rebuilt.size() != expected.size()) std::abort();  // every replay class is registered
  for (std::size_t i = 0; i < rebuilt.size(); ++i) {
    if (!rebuilt[i] || rebuilt[i]->ClassName() + "(" + rebuilt[i]->args + ")" != expected[i]) std::abort();
  }
  for (auto& action : rebuilt) Run(*action);
  return 0;
}
