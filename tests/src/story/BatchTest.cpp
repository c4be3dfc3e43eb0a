// Batches: members start in turn, the closing command waits for every
// member's report, and the batch-end handlers run once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "src/story/choice/SelectFunctionAction.h"
#include "src/story/talk/TalkAction.h"

namespace storytest {
namespace {

class BatchTest : public StoryTest {
 protected:
  avg::BatchAction* CloseWith(std::vector<std::string> names, ProbeMode mode, std::vector<Probe*>* members) {
    for (const std::string& name : names) members->push_back(Queue(name, mode));
    return CloseBatch();
  }
};

TEST_F(BatchTest, ABatchCompletesOnlyAfterEveryMemberReportedAndItsHandlersRunOnce) {
  NewList();
  int saves = 0;
  batches.saveMainData = [&] { ++saves; };
  std::vector<Probe*> members;
  avg::BatchAction* close = CloseWith({"a", "b", "c"}, {.reportInDo = false}, &members);
  Straight("next");
  Strings handlers;
  members[0]->onDo = [&](Probe&) { batches.SetBatchEndEvent([&] { handlers.push_back("first"); }); };
  members[1]->onDo = [&](Probe&) { batches.SetBatchEndEvent([&] { handlers.push_back("second"); }); };

  Frames(7);  // three members in two frames each, then the close starts
  EXPECT_EQ(close->GetState(), avg::ActionState::Running);
  EXPECT_EQ(saves, 1) << "each batch start saves the main data";
  members[2]->Report();
  members[0]->Report();
  Frames(5);
  EXPECT_EQ(close->GetState(), avg::ActionState::Running) << "two of three reported";
  EXPECT_TRUE(handlers.empty());
  members[1]->Report();
  Frames();  // the close sees 3 of 3
  EXPECT_EQ(close->GetState(), avg::ActionState::Complete);
  EXPECT_EQ(batches.ImmeFuncNum(), 0);
  trace.clear();
  Frames();  // its End
  EXPECT_EQ(handlers, (Strings{"first", "second"}));
  Frames(4);
  EXPECT_EQ(handlers, (Strings{"first", "second"})) << "handlers run once";
  EXPECT_EQ(trace, (Strings{"next.Do", "next.End"}));
}

TEST_F(BatchTest, MembersThatReportInTheirDoLetTheCloseCompleteInItsFirstUpdate) {
  NewList();
  std::vector<Probe*> members;
  avg::BatchAction* close = CloseWith({"a", "b", "c"}, {}, &members);
  Frames(6);
  EXPECT_EQ(batches.ImmeFuncNum(), 3);
  Frames();  // Do
  EXPECT_EQ(close->GetState(), avg::ActionState::Running);
  Frames();  // Update: 3 of 3
  EXPECT_EQ(close->GetState(), avg::ActionState::Complete);
  EXPECT_EQ(batches.ImmeFuncNum(), 0);
}

TEST_F(BatchTest, AnEmptyBatchEndsInItsFirstStepWithoutSavingAndRunsTheHandlers) {
  NewList();
  int saves = 0;
  int handlers = 0;
  batches.saveMainData = [&] { ++saves; };
  batches.SetBatchEndEvent([&] { ++handlers; });
  avg::BatchAction* first = CloseBatch();
  avg::BatchAction* second = CloseBatch();  // two closes in a row
  EXPECT_EQ(first->GetState(), avg::ActionState::Complete);
  EXPECT_EQ(second->GetState(), avg::ActionState::Complete);
  Frames();
  EXPECT_EQ(Position(), 1);
  EXPECT_EQ(handlers, 1);
  Frames();
  EXPECT_EQ(Position(), 2);
  EXPECT_EQ(saves, 0);
}

class CameraParameter : public avg::ActionBase {
 public:
  bool IsBatchMember() const override { return false; }
};

TEST_F(BatchTest, ClosingDropsCommandsThatAreNoMembersAndRunsTheClosedHook) {
  NewList();
  int closed = 0;
  batches.onBatchClosed = [&] { ++closed; };
  module.AddAction(std::make_unique<CameraParameter>());
  avg::BatchAction* onlyParameters = CloseBatch();
  EXPECT_EQ(onlyParameters->Members().size(), 0u);
  EXPECT_EQ(onlyParameters->GetState(), avg::ActionState::Complete);
  module.AddAction(std::make_unique<CameraParameter>());
  Probe* member = Queue("m");
  avg::BatchAction* mixed = CloseBatch();
  ASSERT_EQ(mixed->Members().size(), 1u);
  EXPECT_EQ(mixed->Members()[0], member);
  EXPECT_EQ(module.CurAM()->WaitingTalkList().size(), 3u) << "empty close, member, close";
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(batches.PendingActions().empty());
}

TEST_F(BatchTest, TheLastLineOfABatchWithAChoiceAsksIt) {
  struct Case {
    std::string what;
    Strings queued;  // "line" or "choice"
    std::vector<bool> asks;  // per line
  };
  const std::vector<Case> cases = {
      {"two lines and a choice", {"line", "line", "choice"}, {false, true}},
      {"the choice first", {"choice", "line", "line"}, {false, true}},
      {"a line without a choice", {"line"}, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewList();
    std::vector<avg::TalkAction*> lines;
    for (const std::string& kind : c.queued) {
      if (kind == "line") {
        auto line = std::make_unique<avg::TalkAction>("name:A content:Hi texttype:1");
        lines.push_back(line.get());
        module.AddAction(std::move(line));
      } else {
        module.AddAction(std::make_unique<avg::SelectFunctionAction>());
      }
    }
    CloseBatch();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]->IsSelText(), c.asks[i]) << i;
      EXPECT_EQ(lines[i]->args, c.asks[i] ? "name:A content:Hi texttype:1 seltext:1" : "name:A content:Hi texttype:1");
    }
  }
}

TEST_F(BatchTest, ABatchBuiltFromAListWaitsForItsMembersAndAnEmptyOneResetsTheCount) {
  NewList();
  auto a = std::make_unique<Probe>("a", &trace);
  auto b = std::make_unique<Probe>("b", &trace);
  std::vector<avg::ActionBase*> members = {a.get(), b.get()};
  module.AddActionByTrim(std::move(a));
  module.AddActionByTrim(std::move(b));
  auto* built = static_cast<avg::BatchAction*>(
      module.AddActionByTrim(std::make_unique<avg::BatchAction>(members, &batches)));
  EXPECT_EQ(built->GetState(), avg::ActionState::NotStart);
  FramesUntil([&] { return built->GetState() == avg::ActionState::Complete; });
  EXPECT_EQ(Position(), 2);
  EXPECT_EQ(batches.ImmeFuncNum(), 0);

  batches.IncreaseFuncNum();
  avg::BatchAction empty({}, &batches);
  EXPECT_EQ(empty.GetState(), avg::ActionState::Complete);
  EXPECT_EQ(batches.ImmeFuncNum(), 0);
}

TEST_F(BatchTest, AReportFromACommandOfATornDownBatchIsIgnored) {
  NewList();
  std::vector<Probe*> old;
  CloseWith({"line", "tween"}, {.reportInDo = false}, &old);
  Frames(4);  // both members started, neither has reported
  old[0]->Report();
  EXPECT_EQ(batches.ImmeFuncNum(), 1);
  // The tween's end callback holds its report, which outlives the command.
  const avg::BatchTicket lateTween = old[1]->EndTicket();

  // A new story starts: the batches are torn down and a new list queued.
  int droppedHandler = 0;
  batches.SetBatchEndEvent([&] { ++droppedHandler; });
  Queue("never closed");
  batches.ResetBatch();
  EXPECT_EQ(batches.ImmeFuncNum(), 0);
  EXPECT_TRUE(batches.PendingActions().empty()) << "an unclosed batch does not join the next story's first";
  NewList();
  std::vector<Probe*> fresh;
  avg::BatchAction* close = CloseWith({"x", "y"}, {.reportInDo = false}, &fresh);
  Frames(5);
  fresh[0]->Report();
  lateTween.Report();  // the old tween ends late
  Frames(3);
  EXPECT_EQ(batches.ImmeFuncNum(), 1) << "the old report does not count";
  EXPECT_EQ(close->GetState(), avg::ActionState::Running);
  EXPECT_EQ(log->Count("which belongs to a batch that is over"), 1);
  fresh[1]->Report();
  Frames(2);
  EXPECT_EQ(close->GetState(), avg::ActionState::Complete);
  EXPECT_EQ(droppedHandler, 0) << "teardown drops the handlers without running them";
}

TEST_F(BatchTest, AReportAfterItsBatchCompletedDoesNotCountForTheNext) {
  NewList();
  std::vector<Probe*> first;
  avg::BatchAction* close1 = CloseWith({"a"}, {.reportInDo = false}, &first);
  std::vector<Probe*> second;
  avg::BatchAction* close2 = CloseWith({"b", "c"}, {.reportInDo = false}, &second);
  Frames(2);
  first[0]->Report();
  FramesUntil([&] { return close1->GetState() == avg::ActionState::Complete; });
  Frames(5);  // b and c started
  first[0]->Report();  // a second report of the same command
  second[0]->Report();
  Frames(3);
  EXPECT_EQ(batches.ImmeFuncNum(), 1);
  EXPECT_EQ(close2->GetState(), avg::ActionState::Running);
}

TEST_F(BatchTest, AnOvershootCompletesTheBatchAndIsLogged) {
  NewList();
  std::vector<Probe*> members;
  avg::BatchAction* close = CloseWith({"a", "b"}, {}, &members);
  batches.IncreaseFuncNum();  // a report from outside any command
  Frames(6);
  EXPECT_EQ(close->GetState(), avg::ActionState::Complete);
  EXPECT_EQ(log->Count("BatchAction: 3 ends reported for a batch of 2 members"), 1);
  EXPECT_EQ(batches.ImmeFuncNum(), 0);
}

TEST_F(BatchTest, CountersLogEveryReportAndResetAndTheSecondCounterStaysAtZeroOrMore) {
  Probe reporter("r", nullptr);
  batches.IncreaseFuncNum(&reporter);
  EXPECT_EQ(log->Count("ImmeFuncNum 加一：Probe"), 1);
  batches.ResetFuncNum();
  EXPECT_EQ(log->Count("ImmeFuncNum 重置為零"), 1);
  batches.ReduceFuncInWriteList();
  EXPECT_EQ(batches.ImmeFuncNum(), 0);
  batches.SetTotalFuncNum(3);
  batches.ReduceTotalFuncNum(5);
  EXPECT_EQ(batches.TotalFuncNum(), 0);
}

}  // namespace
}  // namespace storytest
