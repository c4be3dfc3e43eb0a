// The story engine inside the running main scene: the registry's story
// module queues into the system manager's batch system, the frame steps the
// system manager's systems before the task list, and the catch skip reads
// the player's affection-effect switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/story/commands/CatchEndAction.h"
#include "src/story/commands/CatchStartAction.h"
#include "src/story/runner/ScriptWaitSystem.h"
#include "tests/src/story/BareMainScene.h"
#include "tests/support/GameSceneFixture.h"

namespace storytest {
namespace {

namespace fs = std::filesystem;

// The module and batch pointers are borrowed from the running game, while trace belongs to the
// test and is written by probes through a raw pointer.
class StorySceneTest : public testsupport::GameSceneTest {
 protected:
  avg::AVGModule* module = nullptr;
  avg::BatchSystem* batches = nullptr;
  Strings trace;

  void SetUp() override {
    MakeFolders("story");
    // A fatal assertion inside a helper ends just that helper, so SetUp has to check for it and
    // stop before using what the helper should have built.
    if (HasFatalFailure()) return;
    storytest::PackBareMainScene(packed);
    testsupport::GameSceneOptions options;
    options.preloadManifest = false;
    StartRuntime(packed, options);
    LoadMainScene();
    CaptureLog();
    if (HasFatalFailure()) return;
    module = avg::GameEntry::AVGModule();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(avg::GameEntry::GameSystem(), nullptr);
    batches = avg::GameEntry::GameSystem()->BatchSystem();
    ASSERT_NE(batches, nullptr);
    rt->RunFrames(1);  // the frame starts
    // The call is made for the fresh list it leaves, not for the function. That list starts
    // paused, and StartAction releases it.
    module->CallLuaFunc("none", false);
    module->StartAction();
  }
  Probe* Straight(const std::string& name, ProbeMode mode = {}) {
    return static_cast<Probe*>(module->AddActionByTrim(std::make_unique<Probe>(name, &trace, mode)));
  }
};

TEST_F(StorySceneTest, TheRegistrysStoryModuleQueuesIntoTheSystemManagersBatches) {
  EXPECT_EQ(module->Batches(), batches);
  EXPECT_EQ(avg::AVGModule::Current(), module);
  EXPECT_EQ(avg::BatchSystem::Current(), batches);
  module->AddAction(std::make_unique<Probe>("member", &trace));
  EXPECT_EQ(batches->PendingActions().size(), 1u);
}

TEST_F(StorySceneTest, EachCommandThatCompletesInItsDoCostsTwoFramesOfTheGame) {
  for (const char* name : {"a", "b"}) Straight(name);
  // The trace is cleared before each frame, so a row holds one frame's work; the empty fifth row
  // shows the list idle at its end.
  const std::vector<Strings> frames = {{"a.Do"}, {"a.End"}, {"b.Do"}, {"b.End"}, {}};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    trace.clear();
    rt->RunFrames(1);
    EXPECT_EQ(trace, frames[i]) << "frame " << i + 1;
  }
}

TEST_F(StorySceneTest, TheWaitTimerStepsBeforeTheTaskListInTheSameFrame) {
  avg::ScriptWaitSystem* waits = avg::GameEntry::GameSystem()->ScriptWaitSystem();
  ASSERT_NE(waits, nullptr);
  // Neither completion nor the report comes from Do, so the command stays running until the timer
  // callback supplies both.
  Probe* wait = Straight("wait", {.completeInDo = false, .reportInDo = false});
  wait->onDo = [&](Probe& self) {
    waits->StartWait(0, [&self] {
      self.Finish();
      self.Report();
    });
  };
  rt->RunFrames(1);
  EXPECT_EQ(trace, (Strings{"wait.Do"}));
  // If the list stepped before the timer, this frame would record wait.Update and the End would
  // come one frame later.
  rt->RunFrames(1);  // the timer fires first, then the list ends the command
  EXPECT_EQ(trace, (Strings{"wait.Do", "wait.End"}));
}

TEST_F(StorySceneTest, TheCatchSkipFollowsThePlayersAffectionEffectSwitch) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "effects on" : "effects off");
    avg::GameEntry::GameDataManager()->GetgameMenuSetting()->isFeelingEffectShow = shown;
    // Each pass needs its own list, because the switch is to be seen by a new catch start and not
    // by commands left from the pass before.
    module->CallLuaFunc("none", false);
    module->StartAction();
    trace.clear();
    module->AddAction(std::make_unique<avg::CatchStartAction>());
    // Each batch action closes the group queued before it, so the catch start, the effect and the
    // catch end become three steps in turn. The effect can then be skipped as a whole when the
    // switch is off.
    module->AddActionByTrim(std::make_unique<avg::BatchAction>(module));
    module->AddAction(std::make_unique<Probe>("effect", &trace));
    module->AddActionByTrim(std::make_unique<avg::BatchAction>(module));
    module->AddAction(std::make_unique<avg::CatchEndAction>());
    auto* last = static_cast<avg::BatchAction*>(module->AddActionByTrim(std::make_unique<avg::BatchAction>(module)));
    ASSERT_TRUE(RunUntil([&] { return last->GetState() == avg::ActionState::Complete; }));
    EXPECT_EQ(last->GetState(), avg::ActionState::Complete);
    EXPECT_EQ(trace.empty(), !shown);
  }
}

}  // namespace
}  // namespace storytest
