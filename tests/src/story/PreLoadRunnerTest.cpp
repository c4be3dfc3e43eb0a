// The preparing list runner: a command is prepared as it is added, starts
// once its resources are complete, is updated while it runs and ended when
// it completes, one step per update; flag commands are no positions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/story/runner/PreLoadAVGActionManager.h"
#include "tests/src/story/StoryFixture.h"

namespace storytest {
namespace flags {
// Named as the flag command is: the runner knows it by its class name.
class TransferFlagAction : public avg::ActionBase {
 public:
  void Do() override { state = avg::ActionState::Complete; }
};
}  // namespace flags

namespace {

using avg::PreLoadAVGActionManager;

TEST(PreLoadRunnerTest, EachCommandIsPreparedWhenAddedAndRunsOneStepPerUpdate) {
  Strings trace;
  PreLoadAVGActionManager runner;
  ProbeMode loading;
  loading.needsLoading = true;
  ProbeMode running;
  running.completeInDo = false;
  runner.AddTask(std::make_unique<Probe>("a", &trace, loading));
  auto* b = new Probe("b", &trace, running);
  runner.AddTaskExceptIndex(std::unique_ptr<avg::ActionBase>(b));
  EXPECT_EQ(trace, (Strings{"a.Prepare", "b.Prepare"})) << "prepared as added";
  int completes = 0;
  runner.Start(0, [&] { ++completes; });
  for (int i = 0; i < 4; ++i) runner.Update();
  b->Finish();
  runner.Update();
  EXPECT_EQ(trace, (Strings{"a.Prepare", "b.Prepare", "a.Do", "a.End", "b.Do", "b.Update", "b.End"}));
  EXPECT_EQ(completes, 1) << "told once the last command has ended";
  EXPECT_EQ(runner.TaskIndex(), 1);
  EXPECT_EQ(runner.GetCurActionBase(), nullptr) << "past the end";
  runner.Update();  // nothing left: nothing happens
  EXPECT_EQ(completes, 1);
}

TEST(PreLoadRunnerTest, StartingFromAnIndexSkipsTheFlagCommandsBeforeIt) {
  struct Case {
    std::vector<bool> flags;  // per command: a flag command
    int index;
    int position;
  };
  const std::vector<Case> cases = {
      {{false, false, false, false}, 0, 0},
      {{false, false, false, false}, 2, 3},
      {{true, false, true, false, false}, 2, 4},
      {{true, true, true}, 5, 9},  // past the end: only the first commands count
  };
  for (const Case& c : cases) {
    PreLoadAVGActionManager runner;
    for (bool flag : c.flags) {
      if (flag) runner.AddTask(std::make_unique<flags::TransferFlagAction>());
      else runner.AddTask(std::make_unique<Probe>("p", nullptr));
    }
    runner.Start(c.index);
    EXPECT_EQ(runner.Position(), c.position) << c.index;
  }
}

TEST(PreLoadRunnerTest, FlagCommandsDoNotCountAndPauseResetAndDisposeDoWhatTheySay) {
  PreLoadAVGActionManager runner;
  runner.AddTask(std::make_unique<flags::TransferFlagAction>());
  runner.AddTask(std::make_unique<Probe>("p", nullptr));
  runner.SetPause(true);
  runner.Update();
  EXPECT_EQ(runner.GetCurActionBase()->GetState(), avg::ActionState::NotStart) << "paused: nothing runs";
  runner.SetPause(false);
  for (int i = 0; i < 4; ++i) runner.Update();
  EXPECT_EQ(runner.TaskIndex(), 0) << "only the probe counts";
  EXPECT_EQ(runner.Position(), 2);
  runner.Reset();
  EXPECT_TRUE(runner.Tasks().empty());
  EXPECT_EQ(runner.TaskIndex(), -1);
  EXPECT_EQ(runner.Position(), 0);
  runner.SetPause(true);
  runner.OnDispose();
  EXPECT_FALSE(runner.Pause());
}

}  // namespace
}  // namespace storytest
