/*
 * Checks when tweens start, advance, loop, pause, complete and die, and in which step their
 * callbacks run. A local float is usually the tweened value, captured by reference, so a tween
 * that could outlive it has to be killed before the variable goes out of scope. Frames steps both
 * clocks by 1/30 s; where the two clocks must differ, a test calls Step itself or sets the
 * runtime's time scale. Errors are counted through the log, which the fixture resets before each
 * test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"

using namespace engine;
using tweentest::kFrame;
using tweentest::TweenTest;

namespace {

class TweenTimingTest : public TweenTest {};

// A tween without duration still waits for a step, then finishes in it whatever its loops or time
// scale.
TEST_F(TweenTimingTest, ZeroDurationAppliesTheEndAndCompletesInTheFirstStep) {
  struct Case {
    const char* what;
    float scaled;
    int loops;
    LoopType type;
    float expected;
  };
  // The loop count decides where a there-and-back tween ends: two loops finish at the start value
  // 0, three at 5. Endless loops of no length would never pass any time, so they too count as
  // complete after one step.
  const Case cases[] = {
      {"plain", kFrame, 1, LoopType::Restart, 5},
      {"at time scale 0", 0, 1, LoopType::Restart, 5},
      {"endless loops", kFrame, -1, LoopType::Restart, 5},
      {"there and back, twice", kFrame, 2, LoopType::Yoyo, 0},
      {"there and back, three times", kFrame, 3, LoopType::Yoyo, 5},
  };
  for (const auto& c : cases) {
    float value = 0;
    int completed = 0;
    Tween t = FloatTo(value, 5, 0).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 0) << c.what << ": nothing happens before the step";
    // The scaled time may be 0 here while the unscaled time moves on.
    TweenManager::Step(c.scaled, kFrame);
    EXPECT_EQ(value, c.expected) << c.what;
    EXPECT_EQ(completed, 1) << c.what;
    EXPECT_FALSE(t.IsActive()) << c.what;
    Frames(2);
    EXPECT_EQ(completed, 1) << c.what << ": completes once";
  }
}

// The delay is 15 frames. From 4 to 10 in one second, 15 frames after it ends the value is 4 + 6 /
// 2 = 7.
TEST_F(TweenTimingTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
  float value = 0;
  FloatTo(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(10);
  EXPECT_EQ(value, 0);
  value = 4;  // changed during the delay: the tween starts from here
  Frames(5);  // the delay is over; the remainder of the frame is not lost
  EXPECT_NEAR(value, 4, 1e-4);
  Frames(15);
  EXPECT_NEAR(value, 7, 1e-3);
  Frames(15);
  EXPECT_EQ(value, 10);
}

// Frames divided by 30 give the loops passed. 45 frames are 1.5, on the way back at 5; 315 are
// 10.5, so ten whole loops are done and the next runs forward, again at 5. Two there-and-back
// loops end at 0, three at 10.
TEST_F(TweenTimingTest, LoopsRestartOrGoThereAndBack) {
  struct Case {
    LoopType type;
    int loops;
    int frames;
    float expected;
    bool active;
  };
  // 0 -> 10 over one second, linear.
  const Case cases[] = {
      {LoopType::Yoyo, 2, 15, 5, true},      {LoopType::Yoyo, 2, 30, 10, true},   {LoopType::Yoyo, 2, 45, 5, true},
      {LoopType::Yoyo, 2, 60, 0, false},     {LoopType::Yoyo, 3, 90, 10, false},  {LoopType::Yoyo, -1, 45, 5, true},
      {LoopType::Yoyo, -1, 315, 5, true},    {LoopType::Restart, 2, 45, 5, true}, {LoopType::Restart, 2, 60, 10, false},
      {LoopType::Restart, -1, 615, 5, true},
  };
  for (const auto& c : cases) {
    float value = 0;
    Tween t = FloatTo(value, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Frames(c.frames);
    EXPECT_NEAR(value, c.expected, 1e-3) << "type " << static_cast<int>(c.type) << " x" << c.loops << " after "
                                         << c.frames << " frames";
    EXPECT_EQ(t.IsActive(), c.active) << c.frames;
    // Endless and half-done tweens still refer to this round's value, which is about to go out of
    // scope.
    TweenManager::KillAll();
  }
}

TEST_F(TweenTimingTest, CompleteRunsTheCallbackAtOnceAndKillDoesNot) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table capture nothing and get the tween and
    // its owner as arguments.
    void (*act)(Tween&, GameObject*);
    float expected;
    int completed;
  };
  // Each way to end a tween is tried after 9 of 30 frames, at value 3. Killing leaves the value
  // there and skips the callback; completing, or killing with the flag set, moves it to 10 and
  // runs the callback.
  const Case cases[] = {
      {"Complete", [](Tween& t, GameObject*) { t.Complete(); }, 10, 1},
      {"Kill", [](Tween& t, GameObject*) { t.Kill(); }, 3, 0},
      {"Kill(complete)", [](Tween& t, GameObject*) { t.Kill(true); }, 10, 1},
      {"Complete by target", [](Tween&, GameObject* o) { TweenManager::Complete(o); }, 10, 1},
      {"Complete by id", [](Tween&, GameObject*) { TweenManager::Complete("fade"); }, 10, 1},
      {"Kill by target", [](Tween&, GameObject* o) { TweenManager::Kill(o); }, 3, 0},
      {"Kill by id", [](Tween&, GameObject*) { TweenManager::Kill("fade"); }, 3, 0},
      {"Kill by id, complete", [](Tween&, GameObject*) { TweenManager::Kill("fade", true); }, 10, 1},
      {"KillAll, complete", [](Tween&, GameObject*) { TweenManager::KillAll(true); }, 10, 1},
  };
  for (const auto& c : cases) {
    GameObject* owner = GameObject::Create("Owner");
    float value = 0;
    int completed = 0;
    Tween t = Tween::To(
                  owner, [&] { return value; }, [&](float v) { value = v; }, 10, 1)
                  .SetEase(Ease::Linear)
                  .SetId("fade")
                  .OnComplete([&] { ++completed; });
    Frames(9);
    EXPECT_NEAR(value, 3, 1e-3);
    c.act(t, owner);
    EXPECT_NEAR(value, c.expected, 1e-3) << c.what;
    // No step has run since the action, so the callback must have been called inside it.
    EXPECT_EQ(completed, c.completed) << c.what << ": runs at once";
    EXPECT_FALSE(t.IsActive()) << c.what;
    EXPECT_FALSE(TweenManager::IsPlaying(owner)) << c.what;
    Frames(40);
    EXPECT_NEAR(value, c.expected, 1e-3) << c.what << ": nothing moves afterwards";
    EXPECT_EQ(completed, c.completed) << c.what;
    GameObject::DestroyImmediate(owner);
  }
}

// An endless tween has no last loop to jump to. Completing it on the way back goes to the end
// value 10, not to 0 where this loop was heading.
TEST_F(TweenTimingTest, CompletingAnEndlessTweenShowsTheEndOfItsLoop) {
  float value = 0;
  int completed = 0;
  Tween t = FloatTo(value, 10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
  Frames(45);  // on the way back
  EXPECT_NEAR(value, 5, 1e-3);
  t.Complete();
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTimingTest, TimeScaleZeroHoldsScaledTweensButNotIndependentOnes) {
  // Through the runtime's own frames: the manager hooks itself in.
  float scaled = 0, independent = 0;
  FloatTo(scaled, 10, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts the tween on the unscaled clock.
  FloatTo(independent, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
  rt->SetTimeScale(0);
  rt->RunFrames(15);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(independent, 5, 1e-3);
  // Six frames are 0.2 s unscaled and 0.4 s at double speed: the independent tween goes from 5 to
  // 7, the scaled one from 0 to 4.
  rt->SetTimeScale(2);
  rt->RunFrames(6);
  EXPECT_NEAR(scaled, 4, 1e-3) << "twice as fast";
  EXPECT_NEAR(independent, 7, 1e-3);
}

// Paused frames do not count: 6 and 9 frames of play make 15, so the value is 5. A paused tween is
// not reported as playing, neither by handle nor by id.
TEST_F(TweenTimingTest, PauseAndPlay) {
  float value = 0;
  Tween t = FloatTo(value, 10, 1).SetEase(Ease::Linear).SetId("p");
  Frames(6);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_FALSE(TweenManager::IsPlaying("p"));
  Frames(30);
  EXPECT_NEAR(value, 2, 1e-3);
  t.Play();
  EXPECT_TRUE(TweenManager::IsPlaying("p"));
  Frames(9);
  EXPECT_NEAR(value, 5, 1e-3);
}

// Without auto-kill a completed tween stays active and its handle can be used again.
TEST_F(TweenTimingTest, KeptTweenRestartsFromANewStartTowardsANewEnd) {
  // A follower: one move kept after completing, re-aimed from where it is.
  GameObject* follower = GameObject::Create("Follower");
  Tween move = Tween::MoveLocal(follower, {10, 0, 0}, 1).SetEase(Ease::Linear).SetAutoKill(false);
  Frames(30);
  EXPECT_TRUE(move.IsActive());
  EXPECT_TRUE(move.IsComplete());
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_EQ(follower->LocalPosition(), Vec3(10, 0, 0));

  // The flag makes the tween start from the present position. That keeps x at 10 all the way; from
  // the old start at 0 it would be 5 halfway.
  move.ChangeEndValue(Vec3{10, 20, 0}, true).Restart();
  EXPECT_TRUE(move.IsPlaying());
  Frames(15);
  EXPECT_NEAR(follower->LocalPosition().y, 10, 1e-3);
  EXPECT_NEAR(follower->LocalPosition().x, 10, 1e-3);
  Frames(15);
  EXPECT_NEAR(follower->LocalPosition().y, 20, 1e-3);

  // An end value of the wrong type is logged as an error and does not throw.
  move.ChangeEndValue(1.0f);  // not a float tween
  EXPECT_EQ(Errors(), 1);
}

// Exceptions are caught for each tween, so those stepped after it in the same frame still run.
TEST_F(TweenTimingTest, AThrowingCallbackOrSetterEndsOnlyThatCall) {
  float a = 0, b = 0, c = 0;
  int completedB = 0;
  FloatTo(a, 1, 0.1f).OnComplete([] { throw std::runtime_error("callback"); });
  Tween thrower = Tween::To(
      nullptr, [] { return 0.0f; }, [](float) { throw std::runtime_error("setter"); }, 1, 1);
  FloatTo(b, 1, 0.1f).OnComplete([&] { ++completedB; });
  FloatTo(c, 1, 1).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(thrower.IsActive()) << "a setter that throws ends its tween";
  EXPECT_EQ(b, 1);
  EXPECT_EQ(completedB, 1);
  EXPECT_NEAR(c, 0.5f, 1e-3);
  // One error for the callback and one for the setter: the throwing tween is ended after its first
  // call instead of failing again every frame.
  EXPECT_EQ(Errors(), 2);
}

// The callback changes the set of tweens while the manager is going through it. It runs in the
// third step, as 0.1 s is three frames; the new tween has no duration, so the fourth step finishes
// it.
TEST_F(TweenTimingTest, CallbacksMayKillAndCreateTweens) {
  float a = 0, b = 0, chained = 0;
  FloatTo(b, 1, 1).SetId("other");
  FloatTo(a, 1, 0.1f).OnComplete([&] {
    TweenManager::Kill("other");
    FloatTo(chained, 1, 0).SetId("chained");
  });
  Frames(3);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(TweenManager::IsPlaying("other"));
  EXPECT_EQ(chained, 0) << "a tween made during a step starts with the next";
  Frames(1);
  EXPECT_EQ(chained, 1);
  // Taken after the kill, so the check does not depend on whether b moved once more in that step.
  const float frozen = b;
  Frames(10);
  EXPECT_EQ(b, frozen);
}

TEST_F(TweenTimingTest, QueriesByTargetAndId) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  Tween::MoveLocal(a, {1, 0, 0}, 1).SetId("move");
  Tween::Scale(a, {2, 2, 2}, 1);
  Tween::MoveLocal(b, {1, 0, 0}, 1);
  EXPECT_TRUE(TweenManager::IsPlaying(a));
  EXPECT_TRUE(TweenManager::IsPlaying("move"));
  EXPECT_FALSE(TweenManager::IsPlaying("none"));
  EXPECT_FALSE(TweenManager::IsPlaying(""));
  // Kill returns how many tweens it ended: the move and the scale of a. The id "move" goes with
  // them, while b's tween stays.
  EXPECT_EQ(TweenManager::Kill(a), 2);
  EXPECT_FALSE(TweenManager::IsPlaying(a));
  EXPECT_FALSE(TweenManager::IsPlaying("move"));
  EXPECT_TRUE(TweenManager::IsPlaying(b));
  EXPECT_EQ(TweenManager::ActiveCount(), 1u);
}

}  // namespace

namespace {

TEST_F(TweenTimingTest, ANewRuntimeStepsTweensToo) {
  // Each runtime in turn gets the manager's frame hook.
  for (int round = 0; round < 3; ++round) {
    TweenManager::KillAll();
    // The old runtime is destroyed before the next is built; a plain assignment would construct
    // the new one while the old still existed.
    rt.reset();
    rt = std::make_unique<Runtime>();
    float value = 0;
    FloatTo(value, 10, 1).SetEase(Ease::Linear);
    rt->RunFrames(15);
    EXPECT_NEAR(value, 5, 1e-3) << "round " << round;
    // The tween is only half done and refers to this round's value.
    TweenManager::KillAll();
  }
}

}  // namespace
