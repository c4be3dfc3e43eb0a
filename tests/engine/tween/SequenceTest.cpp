/*
 * Builds sequences of linear tweens, intervals and callbacks, steps them by frames and compares
 * the values with positions worked out by hand. Thirty frames make one second. The values are
 * locals that the tweens write to, so a tween has to finish or be killed before its variable goes
 * away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

class SequenceTest : public TweenTest {
 protected:
  // A linear curve makes the value proportional to time, so expected values can be read straight
  // off the timeline.
  static Tween Linear(float& value, float end, float duration) {
    return FloatTo(value, end, duration).SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, IntervalThenCallbackThenTheNextTween) {
  float value = 0;
  std::vector<float> seenByCallback;
  int completed = 0;
  Sequence s = Tween::NewSequence();
  // Both tweens are created while value is 0, but the second reads its start only when its turn
  // comes. Halfway it is therefore at 15, between 10 and 20, where a start taken at creation would
  // give 10.
  s.Append(Linear(value, 10, 1))
      .AppendInterval(0.5f)
      .AppendCallback([&] { seenByCallback.push_back(value); })
      .Append(Linear(value, 20, 1));
  s.OnComplete([&] { ++completed; });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  Frames(30);
  EXPECT_NEAR(value, 10, 1e-3);
  Frames(14);  // 1.47 s: still in the interval
  EXPECT_TRUE(seenByCallback.empty());
  EXPECT_NEAR(value, 10, 1e-3);
  Frames(1);  // 1.5 s
  ASSERT_EQ(seenByCallback.size(), 1u);
  EXPECT_NEAR(seenByCallback[0], 10, 1e-3);
  Frames(15);  // 2.0 s: the second tween starts from where the first ended
  EXPECT_NEAR(value, 15, 1e-3);
  Frames(15);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(seenByCallback.size(), 1u);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertPlaceTweensSideBySide) {
  float a = 0, b = 0, c = 0;
  Sequence s = Tween::NewSequence();
  // Join starts b together with a, and Insert puts c at 0.25 s. They end at 1, 0.5 and 0.75 s, so
  // the duration is 1, and the delay is not part of it.
  s.Append(Linear(a, 10, 1)).Join(Linear(b, 10, 0.5f)).Insert(0.25f, Linear(c, 10, 0.5f));
  s.SetDelay(0.5f);
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  Frames(14);
  EXPECT_EQ(a + b + c, 0) << "still in the delay";
  // Frame 30 is 1 s, less the 0.5 s delay. By then c has run 0.25 of its 0.5 s and stands at 5.
  Frames(16);  // 0.5 s into the timeline
  EXPECT_NEAR(a, 5, 1e-3);
  EXPECT_NEAR(b, 10, 1e-3);
  EXPECT_NEAR(c, 5, 1e-3);
  Frames(15);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(c, 10);
}

// A backward yoyo pass runs no callback: three passes go forwards twice, giving 2. The endless
// restart has finished ten passes after 315 frames, 10.5 s, and is halfway through the next.
TEST_F(SequenceTest, LoopsReplayTheTimelineAndCallbacksRunGoingForwards) {
  struct Case {
    LoopType type;
    int loops;
    int frames;
    float expected;
    int callbacks;
    bool active;
  };
  // Timeline: 0 -> 10 over one second, then a callback at 1 s.
  const Case cases[] = {
      {LoopType::Yoyo, 2, 30, 10, 1, true},     {LoopType::Yoyo, 2, 45, 5, 1, true},
      {LoopType::Yoyo, 2, 60, 0, 1, false},     {LoopType::Yoyo, 3, 90, 10, 2, false},
      {LoopType::Restart, 3, 45, 5, 1, true},   {LoopType::Restart, 3, 75, 5, 2, true},
      {LoopType::Restart, 3, 90, 10, 3, false}, {LoopType::Restart, -1, 315, 5, 10, true},
  };
  for (const auto& c : cases) {
    float value = 0;
    int callbacks = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Linear(value, 10, 1)).AppendCallback([&] { ++callbacks; });
    s.SetLoops(c.loops, c.type);
    Frames(c.frames);
    const std::string what = (c.type == LoopType::Yoyo ? "yoyo x" : "restart x") + std::to_string(c.loops) + " after " +
                             std::to_string(c.frames) + " frames";
    EXPECT_NEAR(value, c.expected, 1e-3) << what;
    EXPECT_EQ(callbacks, c.callbacks) << what;
    EXPECT_EQ(s.IsActive(), c.active) << what;
    // Unfinished cases would otherwise go on writing to locals of an iteration that has ended.
    TweenManager::KillAll();
  }
}

TEST_F(SequenceTest, CompleteJumpsToTheEndAndKillStopsWhereItIs) {
  struct Case {
    const char* what;
    void (*act)();
    float expected;
    int completed;
  };
  const Case cases[] = {
      {"Complete(id)", [] { TweenManager::Complete("intro"); }, 20, 1},
      {"Kill(id)", [] { TweenManager::Kill("intro"); }, 2, 0},
      {"Kill(id, complete)", [] { TweenManager::Kill("intro", true); }, 20, 1},
  };
  for (const auto& c : cases) {
    float value = 0;
    int inner = 0, completed = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Linear(value, 10, 1)).AppendCallback([&] { ++inner; }).Append(Linear(value, 20, 1));
    s.SetId("intro").OnComplete([&] { ++completed; });
    // Six frames are 0.2 s, so value is 2 when the action strikes. Kill leaves it there, while the
    // other two jump to 20.
    Frames(6);
    EXPECT_TRUE(TweenManager::IsPlaying("intro"));
    c.act();
    EXPECT_NEAR(value, c.expected, 1e-3) << c.what;
    EXPECT_EQ(completed, c.completed) << c.what;
    EXPECT_EQ(inner, 0) << c.what << ": a jump skips the callbacks on the way";
    EXPECT_FALSE(TweenManager::IsPlaying("intro")) << c.what;
    // Two more seconds, the length of the whole timeline, show that nothing is still running.
    Frames(60);
    EXPECT_NEAR(value, c.expected, 1e-3) << c.what;
  }
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
  float a = 0, b = 0;
  Sequence inner = Tween::NewSequence();
  inner.Append(Linear(a, 10, 1)).Append(Linear(b, 10, 1));
  Sequence outer = Tween::NewSequence();
  // The inner sequence takes up 2 s after the 1 s interval, so a moves from 1 to 2 s and b from 2
  // to 3 s.
  outer.AppendInterval(1).Append(inner);
  EXPECT_FLOAT_EQ(outer.Duration(), 3);
  const struct {
    int frames;
    float a, b;
  } steps[] = {{30, 0, 0}, {15, 5, 0}, {15, 10, 0}, {15, 10, 5}, {15, 10, 10}};
  int frame = 0;
  for (const auto& s : steps) {
    Frames(s.frames);
    frame += s.frames;
    EXPECT_NEAR(a, s.a, 1e-3) << "frame " << frame;
    EXPECT_NEAR(b, s.b, 1e-3) << "frame " << frame;
  }
  EXPECT_FALSE(outer.IsActive());
}

// The error and warning counts add up over the whole test.
TEST_F(SequenceTest, MisuseIsLoggedAndIgnored) {
  float a = 0, b = 0, c = 0;
  Tween t = Linear(a, 10, 1);
  Sequence s = Tween::NewSequence();
  s.Append(t);
  s.Append(t);
  EXPECT_EQ(Errors(), 1) << "a tween joins one sequence once";
  EXPECT_FLOAT_EQ(s.Duration(), 1);

  // The call has no effect: a still reaches 5 at frame 15.
  t.Kill();
  EXPECT_EQ(Warnings(), 1) << "a nested tween is controlled through its sequence";

  // The tween is accepted but plays a single pass, adding 1 s to the duration.
  s.Append(Linear(b, 10, 1).SetLoops(-1));
  EXPECT_EQ(Warnings(), 2) << "endless loops cannot nest";
  EXPECT_FLOAT_EQ(s.Duration(), 2);

  Frames(15);
  EXPECT_NEAR(a, 5, 1e-3);
  s.Append(Linear(c, 10, 1));
  EXPECT_EQ(Errors(), 2) << "a running sequence cannot grow";
  EXPECT_FLOAT_EQ(s.Duration(), 2);
  // Brings the total to 60 frames, the full 2 s, and gives the refused tween more than the 1 s it
  // needs.
  Frames(45);
  EXPECT_NEAR(b, 10, 1e-3);
  EXPECT_FALSE(s.IsActive());
  EXPECT_NEAR(c, 10, 1e-3) << "the refused tween ran on its own";
}

}  // namespace
