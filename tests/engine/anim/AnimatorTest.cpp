// States, time, parameters and transitions of the animator.
#include "AnimFixture.h"
#include "tests/support/TestSupport.h"
#include "engine/canvas/Image.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::GameObject;

// An intro that loops until "PreClick", then "main" once (1 s).
constexpr const char* kTitle = R"({
  "parameters": [{"name": "PreClick", "type": "bool"}],
  "defaultState": "intro",
  "states": [
    {"name": "intro", "clip": {"length": 0.5, "loop": true},
     "transitions": [{"to": "main", "conditions": [{"parameter": "PreClick", "mode": "if"}]}]},
    {"name": "main", "clip": {"length": 1, "loop": false,
       "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [1, 100]]}]}}
  ]})";

// The expected value is 1 s times the three factors, divided by the 2 s length: 0.5 * 2 * 1.5 / 2
// = 0.75 for the fourth case. The third ends exactly one pass and expects 1.0, since
// normalizedTime counts passes and does not wrap to 0.
TEST_F(AnimTest, StateTimeFollowsScaledTimeAnimatorSpeedAndStateSpeed) {
  struct Case {
    float timeScale, speed, stateSpeed, normalized;
  };
  // 30 frames of 1/30 s on a 2 s clip.
  const Case cases[] = {{1, 1, 1, 0.5f}, {0.5f, 1, 1, 0.25f}, {1, 2, 1, 1.0f}, {0.5f, 2, 1.5f, 0.75f}, {0, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timeScale << " " << c.speed << " " << c.stateSpeed);
    // Destroys the old runtime before the next one is built; assigning straight away would have
    // both alive for a moment.
    rt.reset();
    rt = std::make_unique<engine::Runtime>();
    rt->SetTimeScale(c.timeScale);
    Animator* a = Animated(R"({"states": [{"name": "s", "speed": )" + std::to_string(c.stateSpeed) +
                           R"(, "clip": {"length": 2, "loop": true}}]})");
    a->speed = c.speed;
    Frames(30);
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "s");
    // The length is the clip's own and is not changed by any of the speeds.
    EXPECT_FLOAT_EQ(info.length, 2);
    EXPECT_NEAR(info.normalizedTime, c.normalized, 1e-4);
  }
}

TEST_F(AnimTest, BoolParameterLeavesTheIntroAndMainPassesOneAfterItsLength) {
  GameObject* o = nullptr;
  Animator* a = Animated(kTitle, &o);
  Frames(45);  // the intro loops: 1.5 s is its third pass
  auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("intro"));
  EXPECT_NEAR(info.normalizedTime, 3.0f, 1e-3);

  a->SetBool("PreClick", true);
  EXPECT_TRUE(a->GetBool("PreClick"));
  Frames(1);  // the transition fires after this frame's advance; "main" starts at 0 and is sampled
  info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("main"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 0);

  // Half of the 1 s clip, so x is halfway from 0 to 100.
  Frames(15);
  info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_LT(info.normalizedTime, 1);
  EXPECT_NEAR(o->LocalPosition().x, 50, 1e-2);
  // 31 frames in "main" are 1.033 s. One frame beyond the end keeps the strict comparison with 1
  // clear of rounding.
  Frames(16);
  info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("main"));
  EXPECT_GT(info.normalizedTime, 1);
  Frames(30);  // a clip that plays once holds its last pose while the time keeps growing
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0333f, 1e-3);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 100);
}

TEST_F(AnimTest, ExitTimeTransitionsWaitForTheirPointOfTheCurrentLoop) {
  // "once" leaves at its end; "loop" leaves from 0.5 of a pass on, once "go" holds.
  Animator* a = Animated(R"({
    "parameters": [{"name": "go", "type": "bool"}],
    "states": [
      {"name": "once", "clip": {"length": 1}, "transitions": [{"to": "loop", "hasExitTime": true, "exitTime": 1}]},
      {"name": "loop", "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "done", "hasExitTime": true, "exitTime": 0.5,
                        "conditions": [{"parameter": "go", "mode": "if"}]}]},
      {"name": "done"}]})");
  // 29 frames are 0.967 s, just short of the exit point. The end falls on frame 30, and the next
  // step runs to frame 31 so that rounding cannot decide the result.
  Frames(29);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("once"));
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("loop"));

  Frames(36);  // 1.2: the second pass, before its exit point
  // "go" was false when the first pass went by 0.5, and that chance is gone. Setting it at about
  // 1.2, which is 0.2 into the second pass, must wait for 1.5 instead of leaving at once.
  a->SetBool("go", true);
  Frames(3);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("loop"));
  EXPECT_LT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
  Frames(8);  // past 1.5
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("done"));
}

// "go" is true from the start through its default, so the exit time alone decides when "loop" is
// left.
TEST_F(AnimTest, AnExitPointJumpedOverByOneLongFrameStillCounts) {
  Animator* a = Animated(R"({
    "parameters": [{"name": "go", "type": "bool", "default": true}],
    "states": [
      {"name": "loop", "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "done", "hasExitTime": true, "exitTime": 0.9,
                        "conditions": [{"parameter": "go", "mode": "if"}]}]},
      {"name": "done"}]})");
  a->speed = 24;  // 0.8 of a pass per frame: 0.8, then 1.6 (past 0.9 and 1.0 at once)
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("loop"));
  // At 1.6 the place inside the pass is 0.6, which is below 0.9. Looking at that alone would miss
  // the exit point, so the whole stretch from 0.8 to 1.6 has to count.
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("done"));
}

TEST_F(AnimTest, TriggersLastUntilATransitionUsesThemAndAreResetByIt) {
  // a -> b and b -> a both on "go": one trigger moves one step.
  Animator* a = Animated(R"({
    "parameters": [{"name": "go", "type": "trigger"}, {"name": "level", "type": "int"}, {"name": "f", "type": "float"}],
    "states": [
      {"name": "a", "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "b", "conditions": [{"parameter": "go", "mode": "if"},
                                                  {"parameter": "level", "mode": "greater", "threshold": 1}]}]},
      {"name": "b", "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "a", "conditions": [{"parameter": "go", "mode": "if"}]},
                       {"to": "c", "conditions": [{"parameter": "f", "mode": "less", "threshold": -0.5}]}]},
      {"name": "c"}]})");
  Frames(2);
  a->SetTrigger("go");
  // All conditions of a transition must hold together, and a transition that fails on "level" must
  // not use up the trigger.
  Frames(3);  // level 0: the trigger waits
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
  EXPECT_TRUE(a->GetBool("go"));
  // "greater" is strict: with a threshold of 1, a level of 1 would not do.
  a->SetInteger("level", 2);
  EXPECT_EQ(a->GetInteger("level"), 2);
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
  EXPECT_FALSE(a->GetBool("go"));
  // "b" also leaves on "go", so a trigger that outlived its transition would have carried the
  // animator back to "a" by now.
  Frames(5);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));

  a->SetTrigger("go");
  // No frame runs between setting and resetting, so the transitions never see the trigger.
  a->ResetTrigger("go");
  Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
  // -1 is below the threshold of -0.5. The transition to "a" is listed first but needs "go", so
  // the second one is taken.
  a->SetFloat("f", -1);
  EXPECT_FLOAT_EQ(a->GetFloat("f"), -1);
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("c"));
}

TEST_F(AnimTest, AnyStateTransitionsComeFirstAndATriggerCanRestartTheCurrentState) {
  Animator* a = Animated(R"({
    "parameters": [{"name": "hit", "type": "trigger"}, {"name": "dead", "type": "bool"}],
    "states": [
      {"name": "idle", "clip": {"length": 1, "loop": true},
       "transitions": [{"to": "idle2", "conditions": [{"parameter": "dead", "mode": "if"}]}]},
      {"name": "idle2"}, {"name": "dead"}, {"name": "flinch", "clip": {"length": 1}}],
    "anyStateTransitions": [
      {"to": "dead", "conditions": [{"parameter": "dead", "mode": "if"}]},
      {"to": "flinch", "conditions": [{"parameter": "hit", "mode": "if"}]}]})");
  // Set before the first frame: a parameter may be changed as soon as the controller is there, and
  // entering the first state must not clear it.
  a->SetTrigger("hit");
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("flinch"));
  Frames(10);
  a->SetTrigger("hit");
  Frames(1);
  auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("flinch"));
  // After ten frames the state would stand at 0.333, so 0 shows that "flinch" was entered anew
  // from itself.
  EXPECT_FLOAT_EQ(info.normalizedTime, 0);
  Frames(10);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3333f, 1e-3);

  a->Play("idle");
  // Two transitions now hold at once, "idle" to "idle2" and the one from any state to "dead".
  // Ending in "dead" shows which list is tried first.
  a->SetBool("dead", true);
  Frames(1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("dead"));
  Frames(5);  // a bool never restarts the state it leads to
  // "dead" stays true all the while; entering the state again each frame would keep this at 0
  // instead of letting it reach 5.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 5.0f, 1e-3);  // an empty clip counts one frame
}

TEST_F(AnimTest, PlayJumpsToAStateAtANormalisedTimeAndUnknownNamesAreLoggedOnce) {
  testsupport::LogCapture log;
  Animator* a = Animated(kTitle);
  a->Play("main", 0.5f);  // before Start: Start enters it
  Frames(1);
  auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("main"));
  // Start keeps the state and time asked for rather than going to "intro", and the first frame
  // then adds 1/30 of the 1 s clip.
  EXPECT_NEAR(info.normalizedTime, 0.5f + kFrame, 1e-4);
  a->Play("nowhere");
  // An unknown name leaves the current state as it was.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("main"));
  EXPECT_EQ(log.Count("no state \"nowhere\""), 1);

  // Repeated so that the counts below can tell one message per problem from one per call.
  for (int i = 0; i < 3; ++i) {
    a->SetBool("Missing", true);
    a->SetFloat("PreClick", 1);  // a bool
  }
  EXPECT_FALSE(a->GetBool("Missing"));
  EXPECT_EQ(log.Count("no parameter \"Missing\""), 1);
  EXPECT_EQ(log.Count("SetFloat(\"PreClick\"): the parameter is of another type"), 1);
  // The SetFloat of 1 was refused, not converted to true.
  EXPECT_FALSE(a->GetBool("PreClick"));
}

TEST_F(AnimTest, ADisabledAnimatorIsFrozen) {
  GameObject* o = nullptr;
  Animator* a = Animated(kTitle, &o);
  a->Play("main");
  Frames(10);
  float nt = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  a->SetEnabled(false);
  // -7 lies outside the curve's range of 0 to 100, so any sampling while the animator is disabled
  // would show at once.
  o->SetLocalPosition({-7, 0, 0});
  Frames(20);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, nt);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, -7);
  a->Play("main", 0.25f);  // entered while frozen: nothing is sampled until it runs again
  EXPECT_FLOAT_EQ(o->LocalPosition().x, -7);
  a->SetEnabled(true);
  Frames(1);
  // Play() did take effect while frozen: the time goes on from 0.25, and one frame of the 1 s clip
  // adds 3.33 to 25.
  EXPECT_NEAR(o->LocalPosition().x, 25 + 100 * kFrame, 1e-2);
}

TEST_F(AnimTest, SettingAControllerAfterStartEntersItsDefaultStateWithDefaults) {
  GameObject* o = GameObject::Create("Late");
  auto* a = o->AddComponent<Animator>();
  // Lets Start pass without a controller, so that SetController below has to enter the state
  // itself.
  Frames(3);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "");
  a->SetController(Controller(R"({"parameters": [{"name": "n", "type": "int", "default": 4}],
                                  "defaultState": "two", "states": [{"name": "one"}, {"name": "two", "clip": {"length": 1}}]})"));
  // Read with no frame in between: state, time and parameter defaults must all be in place when
  // SetController returns. "two" is listed second, so "defaultState" is what picked it.
  auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("two"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0);
  EXPECT_EQ(a->GetInteger("n"), 4);
  Frames(3);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4);
}

TEST_F(AnimTest, TransitionsWithNeitherExitTimeNorConditionsAreRefused) {
  // Stands before the controller is made, so that messages logged while it loads are counted too.
  testsupport::LogCapture log;
  Animator* a = Animated(R"({"states": [{"name": "a", "transitions": [{"to": "b"}]}, {"name": "b"}]})");
  Frames(5);
  // Only the transition is refused: the controller still loads and plays "a". Taken as having
  // nothing left to wait for, the transition would have led to "b" on the first frame.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("a"));
  EXPECT_EQ(log.Count("has neither an exit time nor conditions"), 1);
}

}  // namespace
}  // namespace animtest
