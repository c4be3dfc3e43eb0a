// The task list: one life-cycle step of the current command per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/commands/PreLoadAssetBundleAction.h"

namespace storytest {
namespace {

using avg::AVGActionManager;

class TaskListTest : public StoryTest {};

// Three commands at two frames each take six frames, and the end callback runs in the same frame
// as the last End, so endFrame is 6.
TEST_F(TaskListTest, ACommandThatCompletesInItsDoCostsTwoFrames) {
  AVGActionManager& list = NewList();
  int endOfList = 0;
  int endFrame = -1;
  int frame = 0;
  list.Start(0, [&] {
    ++endOfList;
    endFrame = frame;
  });
  for (const char* name : {"a", "b", "c"}) Straight(name);
  const std::vector<Strings> expected = {
      {"a.Do"}, {"a.End"}, {"b.Do"}, {"b.End"}, {"c.Do"}, {"c.End"},
  };
  for (const Strings& step : expected) {
    ++frame;
    trace.clear();
    Frames();
    EXPECT_EQ(trace, step) << "frame " << frame;
  }
  EXPECT_EQ(endOfList, 1);
  EXPECT_EQ(endFrame, 6);
  EXPECT_EQ(Position(), 3);
  trace.clear();
  Frames(3);  // the list idles at its end
  EXPECT_TRUE(trace.empty());
  // The position is already 3, the index this command receives, so the idle list finds it without
  // a restart.
  Straight("late");  // a command appended later is played
  Frames(2);
  EXPECT_EQ(trace, (Strings{"late.Do", "late.End"}));
}

// Four frames pass: the first marks the command PreLoad and shows the indicator, the second
// prepares it, the third starts it and the fourth ends it. The indicator is hidden again by then.
TEST_F(TaskListTest, ACommandThatLoadsIsMarkedThenPreparedUntilReadyThenStarted) {
  AVGActionManager& list = NewList();
  Strings indicator;
  module.PreloadStartedHook() = [&] { indicator.push_back("shown"); };
  module.PreloadEndedHook() = [&] { indicator.push_back("hidden"); };
  Straight("bg", {.needsLoading = true});
  Frames();
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(list.GetCurActionBase()->GetLoadingState(), avg::LoadingState::PreLoad);
  EXPECT_EQ(indicator, (Strings{"shown"}));
  Frames();
  EXPECT_EQ(trace, (Strings{"bg.Prepare"}));
  Frames(2);
  EXPECT_EQ(trace, (Strings{"bg.Prepare", "bg.Do", "bg.End"}));
  EXPECT_EQ(indicator, (Strings{"shown", "hidden"}));
}

TEST_F(TaskListTest, ARunningCommandIsUpdatedEveryFrameAndHoldsTheList) {
  NewList();
  Probe* wait = Straight("wait", {.completeInDo = false});
  Straight("next");
  Frames(4);
  EXPECT_EQ(trace, (Strings{"wait.Do", "wait.Update", "wait.Update", "wait.Update"}));
  // Finishing between frames makes the next step an End with no further Update, and the following
  // command starts one frame after that.
  wait->Finish();
  trace.clear();
  Frames(3);
  EXPECT_EQ(trace, (Strings{"wait.End", "next.Do", "next.End"}));
}

// Its Do leaves the state untouched until the third call, as a command that is not yet able to
// start would.
class Stubborn : public avg::ActionBase {
 public:
  int calls = 0;
  void Do() override {
    if (++calls == 3) state = avg::ActionState::Complete;
  }
};

TEST_F(TaskListTest, ACommandLeftNotStartedIsStartedAgainNextFrame) {
  NewList();
  auto* stubborn = static_cast<Stubborn*>(module.AddActionByTrim(std::make_unique<Stubborn>()));
  // The list goes by the state and not by the fact that Do ran: frames 1 to 3 call Do, and frame 4
  // ends the command and moves the position to 1.
  Frames(3);
  EXPECT_EQ(stubborn->calls, 3);
  EXPECT_EQ(Position(), 0);
  Frames();
  EXPECT_EQ(Position(), 1);
}

TEST_F(TaskListTest, APausedListDoesNothing) {
  AVGActionManager& list = NewList();
  Straight("a");
  list.SetPause(true);
  Frames(3);
  EXPECT_TRUE(trace.empty());
  module.StartAction();
  Frames();
  EXPECT_EQ(trace, (Strings{"a.Do"}));
}

TEST_F(TaskListTest, CommandsInsertedAfterTheCurrentOneRunNextAndOutsideTheListAreDropped) {
  AVGActionManager& list = NewList();
  EXPECT_EQ(list.AddTaskLaterCurrentPosition(std::make_unique<Probe>("x", &trace)), nullptr);  // empty list
  Straight("a");
  Straight("b");
  ASSERT_NE(list.AddTaskLaterCurrentPosition(std::make_unique<Probe>("after-a", &trace)), nullptr);
  // By now the list is a, after-a, b, so position 2 is b and the insertion becomes an append.
  // Position 9 lies outside and the command is refused. Back at position 0, p and q go in before
  // after-a, keeping their order.
  list.SetPosition(2);  // the last command
  ASSERT_NE(list.AddTaskLaterCurrentPosition(std::make_unique<Probe>("appended", &trace)), nullptr);
  list.SetPosition(9);
  EXPECT_EQ(list.AddTaskLaterCurrentPosition(std::make_unique<Probe>("y", &trace)), nullptr);
  AVGActionManager::TaskList two;
  two.push_back(std::make_unique<Probe>("p", &trace));
  two.push_back(std::make_unique<Probe>("q", &trace));
  list.SetPosition(0);
  list.AddTaskListLaterCurrentPosition(std::move(two));
  Frames(12);
  EXPECT_EQ(trace, (Strings{"a.Do", "a.End", "p.Do", "p.End", "q.Do", "q.End", "after-a.Do", "after-a.End", "b.Do",
                            "b.End", "appended.Do", "appended.End"}));
}

TEST_F(TaskListTest, ThePreloadLookAheadStopsAtTheFirstBarrier) {
  AVGActionManager& list = NewList();
  Straight("current");
  Straight("a");
  Straight("b");
  module.AddActionByTrim(std::make_unique<avg::PreLoadAssetBundleAction>());
  Straight("c");
  // The look-ahead starts behind the current command, so current records no PreLoad, and c waits
  // until the barrier itself runs.
  list.StartPreload();
  EXPECT_EQ(trace, (Strings{"a.PreLoad", "b.PreLoad"}));
  trace.clear();
  Frames(6);  // current, a, b
  EXPECT_EQ(Position(), 3);
  Frames(1);  // the barrier runs: the stretch behind it is preloaded
  EXPECT_EQ(trace.back(), "c.PreLoad");
}

// The change runs in a's End, when the list is still in the middle of stepping a. After the hook
// returns, the step must not touch a or advance the old position: in the replacing case an advance
// from 0 to 1 would skip fresh.
TEST_F(TaskListTest, ACommandMayRearrangeOrDropTheListFromInsideItsOwnStep) {
  struct Case {
    std::string what;
    std::function<void(AVGActionManager&)> change;
    Strings after;
  };
  const std::vector<Case> cases = {
      {"clears the list", [](AVGActionManager& l) { l.Reset(); }, {}},
      {"replaces the list",
       [this](AVGActionManager& l) {
         AVGActionManager::TaskList fresh;
         fresh.push_back(std::make_unique<Probe>("fresh", &trace));
         l.SetWaitingTalkList(std::move(fresh));
         l.SetPosition(0);
       },
       {"fresh.Do", "fresh.End"}},
      {"the story module drops the list", [this](AVGActionManager&) { module.Dispose(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AVGActionManager& list = NewList();
    Probe* a = Straight("a");
    Straight("b");
    a->onEnd = [&](Probe&) { c.change(list); };
    // The change happens in the second of these frames, so clearing the trace leaves just what
    // follows it.
    Frames(2);
    trace.clear();
    Frames(4);
    EXPECT_EQ(trace, c.after);
  }
}

}  // namespace
}  // namespace storytest
