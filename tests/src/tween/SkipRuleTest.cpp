// The skip rule: in either skip mode every stage tween of this stage ends
// inside its command's Do with the same end state and the same record as a
// run over its time in normal mode. Bad tween texts are logged and the
// batch goes on.
#include <ostream>

#include "engine/core/Format.h"
#include "src/stage/masks/UISlideMask.h"
#include "tests/src/tween/TweenFixture.h"

namespace tweentest {
namespace {

using avg::ActionState;
using avg::ENUM_SPEEDMODE;
using testsupport::LogCapture;

// What a stage shows and keeps after a run of commands.
struct StageEnd {
  // Vectors compare element by element, so two runs must leave the same entries in the same order.
  std::vector<std::string> list;
  std::vector<std::string> masks;  // per fade layer: alpha and colour; per slide: position
  std::size_t slideQueue = 0;
  int counted = 0;
  // The defaulted comparison takes in each field, so a new field joins the check by itself.
  // PrintTo has to be extended by hand, or a failure would not show the difference.
  bool operator==(const StageEnd&) const = default;
  // GoogleTest finds this friend by argument-dependent lookup and uses it to print both sides when
  // an EXPECT_EQ on two StageEnd values fails.
  friend void PrintTo(const StageEnd& e, std::ostream* os) {
    *os << "{";
    for (const std::string& l : e.list) *os << "[" << l << "] ";
    for (const std::string& m : e.masks) *os << "<" << m << "> ";
    *os << "queue " << e.slideQueue << ", counted " << e.counted << "}";
  }
};

// Snapshot and Clear work as a pair: the tests run commands, take the end state, then clear the
// stage so that the next run starts from the same ground and its snapshot can be compared.
class SkipRuleTest : public StageTweenTest {
 protected:
  StageEnd Snapshot() {
    StageEnd end;
    end.list = List();
    // The fixed order keeps the strings of two snapshots in step. A fade mask on a layer not
    // listed here would be missing from the comparison, so a row using such a layer needs it
    // added.
    for (int layer : {5, 4, 3, 2, 1, 0, -1}) {
      if (!fades->HasFadeMask(layer)) continue;
      const engine::Color c = FadeImage(layer)->GetColor();
      end.masks.push_back(engine::Format("fade {0}: {1} {2} {3} {4}", layer, c.r, c.g, c.b, c.a));
    }
    // The position is read from the image's parent, since that node travels. Just the current
    // slide mask is described; further ones show up through the queue length alone.
    if (engine::GameObject* image = slides->GetCurSlideMask())
      end.masks.push_back(engine::Format("slide: {0} {1}", image->Parent()->AnchoredPosition().x,
                                         image->Parent()->AnchoredPosition().y));
    end.slideQueue = slides->QueueCount();
    end.counted = Counted();
    return end;
  }
  // Slide masks are queued and one call takes off one mask, hence the loop. The batch has to be
  // reset as well because StageEnd compares the count of reports, which would otherwise run on
  // from the previous mode.
  void Clear() {
    fades->RemoveAllFadeMask();
    while (slides->QueueCount() > 0) slides->RemoveSlideMask();
    canvas->Reset();
    record->ClearCommand();
    batches->ResetBatch();
  }
};

// The normal run over time supplies the expected end state, and both skip modes must reproduce it.
// The second row, for example, fades layer -1 out and in again, so it has to end without a mask,
// without an entry and with two reports.
TEST_F(SkipRuleTest, EveryTweenEndsInsideDoWithTheSameEndAndRecord) {
  // Each row: commands run one after another.
  const std::vector<std::vector<std::string>> rows = {
      {"Time:1 FuncName:9 ColorStr:#000000 Alpha:1 Layer:3 Imme:True"},
      {"Time:1 FuncName:9 ColorStr:#204060 Alpha:0.5 Layer:-1", "Alpha:0 Time:0.5 FuncName:8 Layer:-1"},
      {"Time:1.5 SlideDir:Right FuncName:7 ColorStr:#000000 Alpha:1 Layer:5"},
      {"Time:1.5 SlideDir:Up FuncName:7 ColorStr:#000000 Alpha:1 Layer:5", "Time:1 SlideDir:Left FuncName:6 Layer:5"},
      {"Time:0.5 FuncName:9 Alpha:1 Layer:2", "Time:1 SlideDir:Down FuncName:6 Layer:2"},
      {"Time:1 FuncName:9|9 ColorStr:#ffffff Alpha:1 Layer:1 Ease:31"},
      {"Time:1 SlideDir:Left FuncName:7 ColorStr:#000000 Alpha:1 Layer:0", "Alpha:0 Time:1 FuncName:8 Layer:0"},
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SetMode(ENUM_SPEEDMODE::Normal);
    for (const std::string& text : rows[r]) {
      auto action = Start(text);
      ASSERT_TRUE(RunToEnd(*action)) << text;
    }
    const StageEnd normal = Snapshot();
    Clear();
    for (ENUM_SPEEDMODE mode : {ENUM_SPEEDMODE::SpeedForce, ENUM_SPEEDMODE::SpeedRead}) {
      SetMode(mode);
      for (const std::string& text : rows[r]) {
        // Counted relative to this value because a row may hold two commands: the second one
        // starts at 1 and must bring the count to 2.
        const int before = Counted();
        auto action = Start(text);
        // No time is advanced between Start and this check, so the state can only have been
        // reached inside the command's start.
        EXPECT_EQ(action->GetState(), ActionState::Complete) << text << ": complete when Do returns";
        EXPECT_EQ(Counted(), before + 1) << text << ": and has reported once";
        EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u) << text << ": nothing left running";
      }
      EXPECT_EQ(Snapshot(), normal) << "row " << r << " in mode " << static_cast<int>(mode);
      Clear();
    }
  }
  SetMode(ENUM_SPEEDMODE::Normal);
}

// Automatic mode is no skip mode: the fade stays running after its start and needs its time, just
// as in normal mode.
TEST_F(SkipRuleTest, AutomaticModeRunsOverTheTime) {
  SetMode(ENUM_SPEEDMODE::Auto);
  auto action = Start("Time:1 FuncName:9 Alpha:1 Layer:3");
  EXPECT_EQ(action->GetState(), ActionState::Running);
  ASSERT_TRUE(RunToEnd(*action));
  EXPECT_EQ(Counted(), 1);
  SetMode(ENUM_SPEEDMODE::Normal);
}

TEST_F(SkipRuleTest, TwoTweensOfOneCommandReportOnceAfterTheSecond) {
  auto action = Start("Time:1 FuncName:9|7 SlideDir:Right ColorStr:#000000 Alpha:1 Layer:3");
  ASSERT_EQ(action->TweenFuncList().size(), 2u);
  // Both tweens last one second, so at 0.5 neither has ended: two are still listed and the command
  // has not reported.
  Advance(*action, 0.5f);
  EXPECT_EQ(Counted(), 0);
  EXPECT_EQ(action->TweenListCount(), 2);
  ASSERT_TRUE(RunToEnd(*action));
  EXPECT_EQ(Counted(), 1);
  // Another second passes to catch a second report that might come late from the other tween.
  Advance(*action, 1);
  EXPECT_EQ(Counted(), 1) << "never twice";
}

TEST_F(SkipRuleTest, EasingNumbersReachTheLibrary) {
  // Half-way through a one-second fade to 1 the mask's alpha is the curve's value.
  for (int ease : {1, 5, 6, 9, 20, 32}) {
    auto action = Start("Time:1 FuncName:9 Alpha:1 Layer:3 Ease:" + std::to_string(ease));
    Advance(*action, 0.5f);
    EXPECT_NEAR(FadeImage(3)->GetColor().a, engine::EvaluateEase(engine::EaseFromNumber(ease), 0.5f), 0.02f) << ease;
    ASSERT_TRUE(RunToEnd(*action));
    // Clearing gives the next number a fresh transparent mask. On the old one alpha would start at
    // 1, and a fade to 1 would show nothing of the curve.
    Clear();
  }
}

// Bad tween texts: each is logged and its command still reports once, so
// its batch goes on.
TEST_F(SkipRuleTest, BadTextsAreLoggedAndTheBatchGoesOn) {
  struct Case {
    const char* text;
    const char* logged;
    bool maskShown;  // a fade mask stays after the command (the fade-out itself ran)
  };
  // A bad value costs only its own token. "Time:abc" leaves the time at 0 and "Layer:three" leaves
  // the layer at 0, so the fade still runs and its mask stays. An id without a tween, a missing
  // name or layer 77 leaves nothing to run, yet the command must still complete and report.
  const Case cases[] = {
      {"Time:0.2 FuncName:9 ColorStr:#zz0000 Alpha:1 Layer:3", "is no colour", true},
      {"Time:0.2 FuncName:9 ColorStr:red Alpha:1 Layer:3", "is no colour", true},
      {"Time:0.2 SlideDir:Right FuncName:7 ColorStr:#12 Alpha:1 Layer:3", "is no colour", false},
      {"Time:abc FuncName:9 Alpha:1 Layer:3", "needs a number", true},
      {"Time:0.2 FuncName:9 Alpha:1 Layer:three", "needs a number", true},
      {"Time:0.2 FuncName:42 Alpha:1 Layer:3", "no stage tween id", false},
      {"Time:0.2 FuncName:x|14 Alpha:1 Layer:3", "no stage tween id", false},
      {"Time:0.2 FuncName: Alpha:1", "no tween named", false},
      {"Time:0.2 Alpha:1", "no tween named", false},
      {"Time:0.2 FuncName:9 Alpha:1 Layer:77", "no stage layer 77", false},
      {"Time:0.2 SlideDir:Right FuncName:7 Alpha:1 Layer:77", "cannot start", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const int before = Counted();
    auto action = Start(c.text);
    EXPECT_TRUE(RunToEnd(*action)) << c.text;
    EXPECT_EQ(Counted(), before + 1) << c.text << ": reported once";
    // At least one line, not exactly one, because a text can fail more than once: "FuncName:x|14"
    // names two ids and neither has a stage tween.
    EXPECT_GE(log.Count(c.logged), 1) << c.text << ": logged \"" << c.logged << '"';
    // The row with "Layer:three" puts its mask on layer 0, so layer 3 has no image to look at
    // there. The mask count below still covers that row.
    if (c.maskShown && FadeImage(3)) {
      EXPECT_FLOAT_EQ(FadeImage(3)->GetColor().a, 1) << c.text << ": the fade ran with its own colour";
    }
    EXPECT_EQ(c.maskShown, fades->MaskCount() > 0) << c.text;
    Clear();
  }
}

// The inner block destroys the command 0.3 seconds into its one-second fade. Its tweens must leave
// the manager with it, since a later step would otherwise drive a tween whose command is gone.
TEST_F(SkipRuleTest, ACommandDroppedMidFadeTakesItsTweensAlong) {
  {
    auto action = Start("Time:1 FuncName:9 Alpha:1 Layer:3");
    Advance(*action, 0.3f);
    EXPECT_GT(engine::TweenManager::ActiveCount(), 0u);
  }  // torn down with its story
  EXPECT_EQ(engine::TweenManager::ActiveCount(), 0u);
  engine::TweenManager::Step(kFrame, kFrame);
  // A dropped command counts as neither finished nor failed: no report arrives, not even after one
  // more step.
  EXPECT_EQ(Counted(), 0);
}

}  // namespace
}  // namespace tweentest
