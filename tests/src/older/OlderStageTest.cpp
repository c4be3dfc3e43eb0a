// The play modes and preferences of the older driver, the layout language of
// script-made objects, words typed into a text object, and the older tween
// form.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/RawImage.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/assets/GameSystemDefine.h"
#include "src/stage/objects/DisplayWordAction.h"
#include "src/stage/objects/MixAction.h"
#include "src/stage/tweens/TweenAction.h"
#include "tests/src/older/OlderFixture.h"

namespace oldertest {
namespace {

using avg::PlayMode;
using avg::Setting;
using engine::PlayerPrefs;
constexpr float kFrame = 1.0f / 30;

float TimeScale() { return engine::Runtime::Current()->TimeScale(); }

TEST_F(OlderTest, ChangeModeSetsTheModeBitsAndTheTimeScale) {
  struct Case {
    int fastModeSwitch;
    PlayMode mode;
    int bits;
    float scale;
  };
  // The rows share one static Setting, so each starts from the mode the row above left: Normal
  // after 3 has to clear the bits to 0. The fastMode switch decides what Fast gives, 7 at five
  // times the speed when on, 3 at fifty times when off.
  const Case cases[] = {{1, PlayMode::Fast, 7, 5.0f},   {0, PlayMode::Fast, 3, 50.0f}, {0, PlayMode::Normal, 0, 1.0f},
                        {1, PlayMode::Auto, 1, 1.0f},   {1, PlayMode::Normal, 0, 1.0f}};
  for (const Case& c : cases) {
    Setting::SetEnable("fastMode", c.fastModeSwitch);
    Setting::ChangeMode(c.mode, false);
    EXPECT_EQ(Setting::playMode(), c.bits) << static_cast<int>(c.mode) << " with fastMode " << c.fastModeSwitch;
    EXPECT_FLOAT_EQ(TimeScale(), c.scale);
  }
}

TEST_F(OlderTest, ReadSkipPausesAtAnUnreadLineAndResumesAtTheNextReadOne) {
  Setting::SetReaded("story", 1);
  Setting::SetEnable("fastMode", 1);
  Setting::ChangeMode(PlayMode::Fast, false);
  ASSERT_EQ(Setting::playMode(), 7);
  Setting::CheckReadedAndSetMode("story", 2);
  EXPECT_EQ(Setting::playMode(), 5);
  EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << "plays as automatic";
  Setting::CheckReadedAndSetMode("story", 1);
  EXPECT_EQ(Setting::playMode(), 7);
  EXPECT_FLOAT_EQ(TimeScale(), 5.0f);
}

TEST_F(OlderTest, AChoiceEndsAFastModeOnlyWhenItsSwitchIsOn) {
  Setting::SetEnable("fastMode", 0);
  Setting::SetEnable("forceFastRid", 0);
  Setting::ChangeMode(PlayMode::Fast, false);
  Setting::TryRidMode();
  EXPECT_EQ(Setting::playMode(), 3);
  // Mode 3 is still on from the call above, so the two TryRidMode calls differ in nothing but this
  // switch.
  Setting::SetEnable("forceFastRid", 1);
  Setting::TryRidMode();
  EXPECT_EQ(Setting::playMode(), 0);
}

TEST_F(OlderTest, APreferenceChangeRunsItsCallbackOnce) {
  int calls = 0;
  // A lambda without captures reaches the local count through a static pointer. The pointer is
  // assigned on a line of its own because a static's initialiser runs once per program, while a
  // repeated run of the test has a new local to point at.
  static int* counter = nullptr;
  counter = &calls;
  auto fn = avg::SettingChangeFn::Of([] { ++*counter; });
  Setting::WhenSettingChanged("wordSpeed", fn);
  // The same fn again: it is neither run nor added a second time. With two entries the SetValue
  // below would bring the count to 3, not 2.
  Setting::WhenSettingChanged("wordSpeed", fn);
  EXPECT_EQ(calls, 1) << "run once at registration, registered once";
  Setting::SetValue("wordSpeed", 30);
  EXPECT_EQ(calls, 2);
  Setting::SetValue("autoModeSpeed", 30);
  EXPECT_EQ(calls, 2);
}

TEST_F(OlderTest, ResettingThePreferencesDeletesOnlyTheOlderStagesKeys) {
  PlayerPrefs::SetInt("SettingData_volume", 7);
  Setting::SetValue("wordSpeed", 10);
  Setting::SetEnable("fastMode", 0);
  Setting::SetReaded("story", 3);
  Setting::SaveReadedData();
  // Makes sure the read record had reached the preferences; otherwise the checks below that its
  // keys are gone could pass with nothing deleted.
  ASSERT_TRUE(PlayerPrefs::HasKey("story_readed"));
  Setting::ResetPreferences();
  EXPECT_EQ(PlayerPrefs::GetInt("SettingData_volume", -1), 7) << "another part's key stays";
  EXPECT_FALSE(PlayerPrefs::HasKey("wordSpeed_value"));
  EXPECT_FALSE(PlayerPrefs::HasKey("fastMode_enable"));
  EXPECT_FALSE(PlayerPrefs::HasKey("readed_keys"));
  EXPECT_FALSE(PlayerPrefs::HasKey("story_readed"));
  EXPECT_FALSE(Setting::IsReaded("story", 3));
  EXPECT_EQ(log->Count("已恢复默认设置"), 1);
}

TEST_F(OlderTest, TheWordSpeedCurveRisesWithoutAJumpAtTheMiddle) {
  // 50 and 51 sit on both sides of the middle. That one step adds 0.8, while the 49 steps after it
  // add 479.2, so the upper half bends steeply upward, and a half that did not meet 20 at its
  // start would show at 51.
  const std::pair<int, float> cases[] = {{0, 6.0f}, {50, 20.0f}, {51, 20.8f}, {100, 500.0f}};
  for (const auto& [value, speed] : cases) {
    Setting::SetValue("wordSpeed", value);
    EXPECT_NEAR(Setting::GetWordSpeed(), speed, 1e-4) << value;
  }
}

// --- The layout language -----------------------------------------------------

TEST_F(OlderTest, TheLayoutLanguagePlacesScalesAnchorsAndParents) {
  const float w = static_cast<float>(avg::GameSystemDefine::SCREEN_WIDTH());
  const float h = static_cast<float>(avg::GameSystemDefine::SCREEN_HEIGHT());
  struct Case {
    const char* args;
    engine::Vec3 anchored;
    engine::Vec3 scale;
    engine::Vec2 anchor;
  };
  // Several rows set two keys against each other: cent puts half the screen size in place of x and
  // y, ax:7 beats x:1, and scale:3 beats sx:2 while leaving z at 1. A number that cannot be read
  // counts as 0 and does not stop the keys after it, so x:abc y:3 still gives y 3.
  const Case cases[] = {
      {"name:o x:10 y:20", {10, 20, 0}, {1, 1, 1}, {0, 0}},
      {"name:o x:10 y:20 cent:true", {w * 0.5f, h * 0.5f, 0}, {1, 1, 1}, {0, 0}},
      {"name:o x:1 l:4", {1, 0, 4}, {1, 1, 1}, {0, 0}},
      {"name:o x:1 ax:7", {7, 0, 0}, {1, 1, 1}, {0, 0}},
      {"name:o sx:2", {0, 0, 0}, {2, 1, 1}, {0, 0}},
      {"name:o sx:2 scale:3", {0, 0, 0}, {3, 3, 1}, {0, 0}},
      {"name:o anchor:center", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}},
      {"name:o anchor:middle", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f}},
      {"name:o anchor:leftBottom", {0, 0, 0}, {1, 1, 1}, {0, 0}},
      {"name:o x:abc y:3", {0, 3, 0}, {1, 1, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Each row makes its object under the same name, so the one from the row before has to go
    // first for Get to find the new one.
    avg::ObjectManager::RemoveAndDestroy("o");
    engine::RawImage* img = avg::ObjectManager::CreateImage(nullptr, c.args);
    ASSERT_NE(img, nullptr);
    engine::GameObject& o = img->Owner();
    EXPECT_EQ(avg::ObjectManager::Get("o"), &o);
    const engine::Vec3 a = o.AnchoredPosition3D();
    EXPECT_NEAR(a.x, c.anchored.x, 1e-3);
    EXPECT_NEAR(a.y, c.anchored.y, 1e-3);
    EXPECT_NEAR(a.z, c.anchored.z, 1e-3);
    EXPECT_EQ(o.LocalScale().x, c.scale.x);
    EXPECT_EQ(o.LocalScale().y, c.scale.y);
    EXPECT_EQ(o.AnchorMin().x, c.anchor.x);
    EXPECT_EQ(o.AnchorMax().y, c.anchor.y);
    EXPECT_EQ(o.Parent(), &objects->Owner());
  }
  // One row of the table holds a bad number, so this count over the whole loop also shows that the
  // good rows log nothing of the kind.
  EXPECT_EQ(log->Count("of x is not a number"), 1) << "a bad number is logged once";
}

TEST_F(OlderTest, AParentThatIsNotFoundIsLoggedAndTheObjectStaysWhereItIs) {
  // The holder is made first because the parent is looked up while the child is being created; no
  // frame runs before the check.
  engine::RawImage* host = avg::ObjectManager::CreateImage(nullptr, "name:holder");
  engine::RawImage* child = avg::ObjectManager::CreateImage(nullptr, "name:inside parent:holder");
  EXPECT_EQ(child->Owner().Parent(), &host->Owner());
  engine::RawImage* lost = avg::ObjectManager::CreateImage(nullptr, "name:lost parent:nowhere");
  EXPECT_EQ(log->Count("not find parent:nowhere"), 1);
  EXPECT_EQ(lost->Owner().Parent(), &objects->Owner());
}

TEST_F(OlderTest, ANewObjectWithASmallerZMovesInFrontOfTheOlderOnesWithALargerZ) {
  avg::ObjectManager::CreateImage(nullptr, "name:a z:5");
  avg::ObjectManager::CreateImage(nullptr, "name:b z:1");
  avg::ObjectManager::CreateImage(nullptr, "name:c z:3");
  engine::GameObject& node = objects->Owner();
  ASSERT_EQ(node.ChildCount(), 3u);
  // Creation order was a, b, c. b with z 1 goes ahead of a with 5, then c with 3 settles between
  // them, so the child list runs from the smallest z to the largest.
  EXPECT_EQ(node.Child(0)->Name(), "b");
  EXPECT_EQ(node.Child(1)->Name(), "c");
  EXPECT_EQ(node.Child(2)->Name(), "a");
}

// --- Typed words -------------------------------------------------------------

TEST_F(OlderTest, TwentyUnitsAtSpeedTenTypeForTwoSecondsThenATapCompletes) {
  avg::ObjectManager::CreateText("name:words");
  Frames(1);
  // Twenty letters at 10 a second take 2.0 s. At 30 frames a second the checks after 57 and 63
  // frames fall three frames before and three frames after that end.
  avg::DisplayWordAction act("name:words content:abcdefghijklmnopqrst speed:10");
  act.Do();
  ASSERT_EQ(act.state, avg::ActionState::Running);
  Frames(57);  // 1.9 s
  EXPECT_TRUE(act.IsTyping());
  Frames(6);   // 2.1 s
  EXPECT_FALSE(act.IsTyping());
  EXPECT_EQ(avg::ObjectManager::Get("words")->GetComponent<engine::Text>()->GetText(), "abcdefghijklmnopqrst");
  EXPECT_EQ(act.state, avg::ActionState::Running) << "it waits for a tap";
  mask->Click();
  EXPECT_EQ(act.state, avg::ActionState::Complete);
}

TEST_F(OlderTest, ATapWhileTypingShowsTheWholeTextAndTheNextTapCompletes) {
  avg::ObjectManager::CreateText("name:words");
  Frames(1);
  avg::DisplayWordAction act("name:words content:abcdefghijklmnopqrst speed:10");
  act.Do();
  // Three frames are 0.1 s, time for about one letter, so the full text seen below can only come
  // from the tap.
  Frames(3);
  mask->Click();
  EXPECT_FALSE(act.IsTyping());
  EXPECT_EQ(avg::ObjectManager::Get("words")->GetComponent<engine::Text>()->GetText(), "abcdefghijklmnopqrst");
  EXPECT_EQ(act.state, avg::ActionState::Running);
  mask->Click();
  EXPECT_EQ(act.state, avg::ActionState::Complete);
  EXPECT_FLOAT_EQ(avg::DisplayWordAction::TypingSeconds("abcdefghijklmnopqrst", 10), 2.0f);
}

TEST_F(OlderTest, WordsForATextObjectThatIsNotThereAreLoggedAndTheCommandCompletes) {
  avg::DisplayWordAction act("name:ghost content:boo");
  act.Do();
  EXPECT_EQ(act.state, avg::ActionState::Complete);
  EXPECT_EQ(log->Count("no text object named \"ghost\""), 1);
}

// --- The older tween form ----------------------------------------------------

class Host : public engine::Component {};

TEST_F(OlderTest, AnOlderFormTweenOfDurationZeroAppliesAtOnceAndRewritesItsText) {
  engine::RawImage* img = avg::ObjectManager::CreateImage(nullptr, "name:X x:3 y:4");
  Frames(1);
  avg::TweenAction act("name:X x:10 t:0");
  Host* host = objects->Owner().AddComponent<Host>();
  // No frame runs between this call and the checks, so a duration of zero has to finish within the
  // routine's first step, the rewriting of args included.
  host->StartRoutine(act.Recover());
  EXPECT_EQ(act.state, avg::ActionState::Complete);
  EXPECT_FLOAT_EQ(img->Owner().AnchoredPosition3D().x, 10.0f);
  EXPECT_FLOAT_EQ(img->Owner().AnchoredPosition3D().y, 4.0f) << "a missing y keeps where it is";
  EXPECT_NE(act.args.find("anchorX:10"), std::string::npos) << act.args;
  EXPECT_NE(act.args.find("name:X"), std::string::npos) << act.args;
  // The search minds case: anchorX:10 has a capital X and cannot satisfy it, so the x pair must be
  // there in its own right.
  EXPECT_NE(act.args.find("x:10"), std::string::npos) << act.args;
  EXPECT_EQ(act.args.find("t:0"), std::string::npos) << "the time is not kept: " << act.args;
  EXPECT_EQ(act.ditry(), avg::SaveCond::LatestAction);
}

TEST_F(OlderTest, RenamingTheLongKeysLetsTheLaterOfTwoPairsWin) {
  // az and z both become l, so z:2, written later, replaces the 1; alpha becomes a.
  avg::TweenAction act("name:X az:1 z:2 alpha:0.5");
  act.mapingKeys("");
  Host* host = objects->Owner().AddComponent<Host>();
  avg::ObjectManager::CreateImage(nullptr, "name:X");
  host->StartRoutine(act.Recover());
  EXPECT_FLOAT_EQ(act.NumberKeys().at("l"), 2.0f);
  EXPECT_FLOAT_EQ(act.NumberKeys().at("a"), 0.5f);
  EXPECT_FALSE(act.NumberKeys().contains("z"));
}

TEST_F(OlderTest, ABounceOfCountOneSwingsOnceEachWayAndEndsAtItsRest) {
  engine::RawImage* img = avg::ObjectManager::CreateImage(nullptr, "name:X lx:100 ly:50");
  Frames(1);
  const engine::Vec3 rest = img->Owner().LocalPosition();
  // bounceX is the full width of the swing: 20 carries the image 10 to either side of its rest.
  avg::TweenAction act("name:X bounceX:20 bounceTime:1");
  act.setupArgs(1.0f);
  EXPECT_TRUE(avg::TweenAction::originPosDict().contains("X"));
  // Both extremes start at the rest, so a swing to one side alone would leave the other at the
  // rest and fail its check.
  float highest = rest.x, lowest = rest.x;
  for (int i = 0; i < 45; ++i) {
    Frames(1);
    highest = std::max(highest, img->Owner().LocalPosition().x);
    lowest = std::min(lowest, img->Owner().LocalPosition().x);
  }
  EXPECT_NEAR(highest, rest.x + 10, 0.5f);
  EXPECT_NEAR(lowest, rest.x - 10, 0.5f);
  EXPECT_FLOAT_EQ(img->Owner().LocalPosition().x, rest.x);
  EXPECT_FALSE(avg::TweenAction::originPosDict().contains("X")) << "the rest position is forgotten";
}

TEST_F(OlderTest, AStoppedBounceGoesBackToItsRestAndASecondStopDoesNothingMore) {
  engine::RawImage* img = avg::ObjectManager::CreateImage(nullptr, "name:X lx:100");
  Frames(1);
  const engine::Vec3 rest = img->Owner().LocalPosition();
  avg::TweenAction bounce("name:X bounceX:20 bounceTime:-1 t:1");
  bounce.setupArgs(1.0f);
  Frames(7);
  // The image has to be away from its rest here, or the checks after the stop would pass with
  // nothing to undo.
  EXPECT_NE(img->Owner().LocalPosition().x, rest.x);
  avg::TweenAction stop("name:X stopBounce:true");
  stop.setupArgs(0);
  EXPECT_FLOAT_EQ(img->Owner().LocalPosition().x, rest.x);
  EXPECT_FALSE(avg::TweenAction::originPosDict().contains("X"));
  Frames(20);
  EXPECT_FLOAT_EQ(img->Owner().LocalPosition().x, rest.x) << "no swing goes on";
  // The entry for X has already been dropped from the dictionary, so a stop that finds no rest
  // position must leave the image where it is.
  avg::TweenAction again("name:X stopBounce:true");
  again.setupArgs(0);
  EXPECT_FLOAT_EQ(img->Owner().LocalPosition().x, rest.x);
}

TEST_F(OlderTest, AShakeEndsBackWhereItStartedAndCompletesTheCommand) {
  engine::RawImage* img = avg::ObjectManager::CreateImage(nullptr, "name:X lx:40 ly:30");
  Frames(1);
  const engine::Vec3 rest = img->Owner().LocalPosition();
  avg::TweenAction act("name:X shake:true strength:8");
  // The state is set by hand because setupArgs is called directly, without Do. The checks then
  // fall on both sides of the 0.5 s shake: 5 frames are about 0.17 s, 20 are about 0.67 s.
  act.state = avg::ActionState::Running;
  act.setupArgs(0.5f);
  Frames(5);
  EXPECT_EQ(act.state, avg::ActionState::Running);
  Frames(15);
  EXPECT_EQ(act.state, avg::ActionState::Complete);
  EXPECT_NEAR(img->Owner().LocalPosition().x, rest.x, 1e-3);
  EXPECT_NEAR(img->Owner().LocalPosition().y, rest.y, 1e-3);
}

TEST_F(OlderTest, RemoveOrSaveIgnoreLeaveTheArgumentTextAsItWas) {
  avg::ObjectManager::CreateImage(nullptr, "name:X");
  // Both texts carry x:5, the kind of pair the older-form test above sees rewritten into further
  // keys, so an unchanged text shows that the rewrite was skipped.
  for (const char* text : {"name:X x:5 remove:true", "name:X x:5 saveIgnore:true"}) {
    avg::TweenAction act(text);
    act.setupArgs(0);
    EXPECT_EQ(act.args, text);
  }
}

// --- Mixed commands ----------------------------------------------------------

TEST(MixActionNames, APrefabIsNamedByItsPathWithoutTheExtension) {
  EXPECT_EQ(avg::MixAction::PrefabName("effect/sparkle.prefab"), "effect/sparkle");
  EXPECT_EQ(avg::MixAction::PrefabName("fx"), "fx") << "a short path without extension stays whole";
  // The dot belongs to a folder, not to an extension; cutting at the last dot of the whole path
  // would leave just "a".
  EXPECT_EQ(avg::MixAction::PrefabName("a.b/fx"), "a.b/fx");
}

TEST_F(OlderTest, AJumpToASceneThatDoesNotExistIsLoggedAndTheCommandCompletes) {
  // SceneExists hands out a reference to a shared function, replaced here by one that knows the
  // scene "Game" alone. It is set back to null at the end so that later tests do not inherit it.
  avg::AVGStage::SceneExists() = [](std::string_view name) { return name == "Game"; };
  avg::MixAction act("type:jump2scene name:Nowhere");
  act.Do();
  EXPECT_EQ(act.state, avg::ActionState::Complete);
  EXPECT_EQ(log->Count("there is no scene \"Nowhere\""), 1);
  avg::AVGStage::SceneExists() = nullptr;
}

}  // namespace
}  // namespace oldertest
