// Affection-effect blocks: with the effects off the task list jumps from a
// CatchStartAction to the next CatchEndAction, and the batches still count
// right: only the skipped members of the batch running when the list
// resumes count as ended, and a block without an end plays.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "src/story/commands/CatchEndAction.h"
#include "src/story/commands/CatchStartAction.h"

namespace storytest {
namespace {

// Notes the batch counter when the list resumes at it.
class WatchedCatchEnd : public avg::CatchEndAction {
 public:
  explicit WatchedCatchEnd(std::function<void()> onStart) : onStart_(std::move(onStart)) {}
  void Do() override {
    onStart_();
    CatchEndAction::Do();
  }

 private:
  std::function<void()> onStart_;
};

class CatchSkipTest : public StoryTest {
 protected:
  struct Played {
    Strings ran;                 // the probes that started, in order
    int counterAtEnd = -1;       // the batch counter as the end marker starts
    bool lastBatchCompletes = false;
  };

  // Words: "S" a catch start and "E" a catch end (batch members), "|" a batch
  // close, "t:N" a probe queued straight into the list, "late:N" a member
  // that reports only when the end marker starts, any other word a member
  // that reports in its Do.
  Played Play(const std::string& script) {
    NewList();
    Played played;
    std::vector<Probe*> late;
    avg::BatchAction* lastClose = nullptr;
    std::istringstream words(script);
    for (std::string word; words >> word;) {
      if (word == "S") {
        module.AddAction(std::make_unique<avg::CatchStartAction>());
      } else if (word == "E") {
        module.AddAction(std::make_unique<WatchedCatchEnd>([&] {
          played.counterAtEnd = batches.ImmeFuncNum();
          for (Probe* p : late) p->Report();
        }));
      } else if (word == "|") {
        lastClose = CloseBatch();
      } else if (word.starts_with("t:")) {
        Straight(word.substr(2));
      } else if (word.starts_with("late:")) {
        late.push_back(Queue(word.substr(5), {.reportInDo = false}));
      } else {
        Queue(word);
      }
    }
    const auto size = static_cast<int>(module.CurAM()->WaitingTalkList().size());
    FramesUntil([&] { return Position() >= size; }, 300);
    for (const std::string& line : trace)
      if (line.ends_with(".Do")) played.ran.push_back(line.substr(0, line.size() - 3));
    played.lastBatchCompletes = lastClose && lastClose->GetState() == avg::ActionState::Complete;
    return played;
  }
};

TEST_F(CatchSkipTest, TheBlockIsSkippedWithTheEffectsOffAndTheBatchesCountRight) {
  struct Case {
    std::string what;
    bool effectsShown;
    std::string script;
    Strings ran;
    int counterAtEnd;
  };
  const std::vector<Case> cases = {
      {"the block closes its batch and the end opens a new one", false, "S | P Q | E R |", {"R"}, 0},
      {"the same block with the effects on", true, "S | P Q | E R |", {"P", "Q", "R"}, 0},
      {"start and end share a batch", false, "X S P Q E R |", {"X", "R"}, 4},
      {"the same shared batch with the effects on", true, "X S P Q E R |", {"X", "P", "Q", "R"}, 4},
      {"no end follows: the block plays", false, "S P Q |", {"P", "Q"}, -1},
      {"a straight command inside the block is no member", false, "S | t:T E R |", {"R"}, 0},
      {"members of the resuming batch inside the block count", false, "S | P | Q E R |", {"R"}, 1},
      {"a member started before the block reports late", false, "late:X S | P | E R |", {"X", "R"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trace.clear();
    log = std::make_unique<testsupport::LogCapture>();
    feelingEffects = c.effectsShown;
    const Played played = Play(c.script);
    EXPECT_EQ(played.ran, c.ran);
    EXPECT_EQ(played.counterAtEnd, c.counterAtEnd);
    EXPECT_TRUE(played.lastBatchCompletes) << "the batch after the block completes";
    EXPECT_EQ(batches.ImmeFuncNum(), 0);
    EXPECT_EQ(log->Count("ends reported for a batch"), 0) << "no overshoot";
  }
}

TEST_F(CatchSkipTest, ASkippedBatchCloseLeavesItsHandlersForTheNextBatchEnd) {
  feelingEffects = false;
  NewList();
  int handled = 0;
  Probe* first = Queue("first");
  first->onDo = [&](Probe&) { batches.SetBatchEndEvent([&] { ++handled; }); };
  int saves = 0;
  batches.saveMainData = [&] { ++saves; };
  module.AddAction(std::make_unique<avg::CatchStartAction>());
  CloseBatch();
  Queue("skipped");
  CloseBatch();
  module.AddAction(std::make_unique<avg::CatchEndAction>());
  avg::BatchAction* last = CloseBatch();
  FramesUntil([&] { return last->GetState() == avg::ActionState::Complete; });
  EXPECT_EQ(handled, 0) << "the skipped closes ran nothing";
  EXPECT_EQ(saves, 1) << "only the last close started";
  Frames();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(trace, (Strings{"first.Do", "first.End"}));
}

}  // namespace
}  // namespace storytest
