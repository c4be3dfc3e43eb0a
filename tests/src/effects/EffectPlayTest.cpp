// Effects played by number: the table, plays and stops, variant switches and
// their records, completion by speed mode, the stage roots and their watch
// lists, over the sample's effects (sparks: a looping particle effect;
// lightning: a 1.4 s animated one).
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/canvas/CanvasGroup.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/effects/EffectComponent.h"
#include "src/stage/effects/EffectManager.h"
#include "src/stage/effects/EffectSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/story/mask/GameMaskSystem.h"
#include "tests/src/stage/StageFixture.h"

namespace {

using avg::EFFECT_TYPE;
using avg::ENUM_SPEEDMODE;

// A batch that waits for no effect's end still loads the effect's bundle
// and template first: a few frames, against the 42 of the animated effect.
constexpr int kLoadFrames = 12;

// Drives the effect commands the way a story does. PlayCall builds script lines, RunBatch closes
// them with a batch, starts the module's list and counts the frames until it is done. The tests
// then compare three views that must agree: effects for the plays by number and their bundle
// counts, roots for the copies placed in the scene and the watch list, and the effect records a
// save would keep.
class EffectPlayTest : public stagetest::StageSceneTest {
 protected:
  // Both pointers are looked up in SetUp once the base has built the scene; the fixture does not
  // own them.
  avg::EffectSystem* effects = nullptr;
  avg::EffectComponent* roots = nullptr;

  void SetUp() override {
    StageSceneTest::SetUp();
    // A fatal failure in the base's SetUp leaves only that function, so without this check the
    // lookups below would run on a scene that did not come up.
    if (HasFatalFailure()) return;
    effects = avg::GameEntry::GameSystem()->EffectSystem();
    roots = avg::GameEntry::EffectComponent();
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(roots, nullptr);
    // A missing effect table stops the test here with one message instead of turning up later as
    // failed plays.
    ASSERT_NE(effects->GetEffect("sparks"), nullptr) << "the sample's effect table";
  }
  // Builds one play command as a line of script. The extra text is joined straight onto the name,
  // so it has to start with a space: " posx:0 posy:5" gives "name:sparks posx:0 posy:5". The
  // closing newline lets several calls be chained into one batch.
  static std::string PlayCall(int id, const std::string& name, const std::string& extra = "") {
    return "Helper.ExecAction('EffectAction', 'mode:play effid:" + std::to_string(id) + " name:" + name + extra +
           "')\n";
  }
  // Queues and starts one batch; the frames it took until the list is done.
  int RunBatch(const std::string& body, int maxFrames = 300) {
    // Helper.Batch() is appended directly, so the body must end with a newline or the two calls
    // would share a line.
    Call(body + "Helper.Batch()");
    module->StartAction();
    int frames = 0;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. On a timeout the failure is noted and the count is still returned.
    EXPECT_TRUE(RunUntil([&] { return ListDone(); }, maxFrames, &frames)) << body;
    return frames;
  }
  // Gives null both when no copy is placed under the number and when the placed object carries no
  // Animator of its own, so a result that is not null proves both at once.
  engine::Animator* AnimatorOf(int id) const {
    engine::GameObject* obj = roots->Placed(id);
    return obj ? obj->GetComponent<engine::Animator>() : nullptr;
  }
  Texts EffectRecords() const { return ListOf("effect"); }
};

TEST_F(EffectPlayTest, TheTableSplitsFileAndBundleNamesAndKeepsVariantsApart) {
  // A table of its own, so these rows do not mix with the sample's effects.
  avg::EffectSystem table;
  // The file name is cut at the underscore into the template "ring" and the preload part "pre",
  // and the bundle name "a_b" into the list "a", "b".
  table.AddRow({.EffectID = 5, .EffectFlag = "", .EffectFileName = "ring_pre", .EffectType = 2,
                .EffectABName = "a_b", .EffectScriptName = "ring"});
  // Shares the number 5 and the script name "ring" with the row above and differs by its flag. The
  // lookup by name must still give the plain row, and this one is reached by number and flag
  // together.
  table.AddRow({.EffectID = 5, .EffectFlag = "1_1", .EffectFileName = "ringv", .EffectType = 0,
                .EffectABName = "a", .EffectScriptName = "ring"});
  table.AddRow({.EffectID = 6, .EffectFlag = "", .EffectFileName = "nobundle", .EffectType = 0, .EffectABName = "",
                .EffectScriptName = "nb"});
  const avg::EffectObj* plain = table.GetEffect("ring");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->EffectName, "ring");
  EXPECT_EQ(plain->EffectPreLoadName, "pre");
  EXPECT_EQ(plain->EffectABNames, (std::vector<std::string>{"a", "b"}));
  // The table's type number 2 becomes the Animator type.
  EXPECT_EQ(plain->EffectType, EFFECT_TYPE::Animator);
  const avg::EffectObj* variant = table.GetFlagEffect(5, "1_1");
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->EffectName, "ringv");
  EXPECT_EQ(variant->EffectPath, "1_1") << "a variant waits for its own animation state";
  EXPECT_EQ(table.GetEffect("nb"), nullptr) << "rows without a bundle are skipped";
}

TEST_F(EffectPlayTest, InAutoAPlayReportsInItsFrameAndTheEffectPlaysOn) {
  SetSpeedMode(ENUM_SPEEDMODE::Auto);
  RunBatch(PlayCall(1, "sparks", " posx:0 posy:5"));
  engine::GameObject* placed = roots->Placed(1);
  ASSERT_NE(placed, nullptr);
  // A particle effect's copy hangs under the particle root, and both that root and its camera must
  // be active for it to be drawn.
  EXPECT_EQ(placed->Parent(), roots->ParticleRootObject());
  EXPECT_TRUE(roots->ParticleRootObject()->ActiveInHierarchy());
  ASSERT_NE(roots->ParticleCamera(), nullptr);
  EXPECT_TRUE(roots->ParticleCamera()->Owner().ActiveInHierarchy());
  auto* ps = placed->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // Gives the emitter some frames to run, so that the particle count below means something.
  rt->RunFrames(10);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_GT(ps->ParticleCount(), 0u);
  // The record is the command's own text behind the "effect|" prefix, position included.
  EXPECT_EQ(EffectRecords(), Texts{"effect|mode:play effid:1 name:sparks posx:0 posy:5"});
  EXPECT_EQ(roots->WatchedCount(), 0u) << "nothing waits for it outside the skip modes";
}

TEST_F(EffectPlayTest, InASkipModeAnAnimatedEffectReportsAtItsEndOnce) {
  SetSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  const int frames = RunBatch(PlayCall(2, "lightning"));
  // The clip is 1.4 s: at 30 frames a second the batch waits about 42 frames.
  EXPECT_GE(frames, 40);
  // The clip takes 42 of these frames (1.4 s times 30), which leaves 18 for loading the bundle and
  // the template.
  EXPECT_LE(frames, 60);
  // The end of the animation completes the command and takes the effect off the watch list, but it
  // does not stop the play: the number stays in use until a stop or another play.
  EXPECT_TRUE(effects->IsPlaying(2));
  EXPECT_FALSE(roots->IsWatched(2));
  EXPECT_FALSE(effects->HasPendingHandle());
  // A later batch is not ended by the old effect's end.
  const int next = RunBatch("Helper.ExecAction('WaitAction', 't:0.5')\n");
  EXPECT_GE(next, 1);
}

TEST_F(EffectPlayTest, InASkipModeTheReturnToNormalEndsTheWaitOnceAndTheLaterEndReportsNothing) {
  SetSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  // Two batches: the first waits for the end of the animation, the second for 0.3 s, which is 9
  // frames at 30 a second.
  Call(PlayCall(2, "lightning") + "Helper.Batch()\nHelper.ExecAction('WaitAction', 't:0.3')\nHelper.Batch()");
  module->StartAction();
  // Eight frames are far fewer than the 42 of the clip, so the list is still held by the first
  // batch when the mode changes.
  rt->RunFrames(8);
  ASSERT_FALSE(ListDone());
  avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->ChangeNormalMode();
  // Both batches end soon: the play by the return, the wait cut short.
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 20, &frames));
  // A full wait of 0.3 s would alone take 9 frames, so 8 or fewer for both batches shows that the
  // wait was shortened too.
  EXPECT_LE(frames, 8);
  rt->RunFrames(60);  // the animation's end comes and goes
  // The play outlives both the return to normal and the end of its animation.
  EXPECT_TRUE(effects->IsPlaying(2));
}

TEST_F(EffectPlayTest, LoopingAndParticleEffectsAndFailedPlaysDoNotHoldASkip) {
  SetSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"a looping particle effect", PlayCall(1, "sparks")},
      {"an unknown name", PlayCall(3, "no_such_effect")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 30 is the limit at which RunBatch gives up; the real bound is kLoadFrames. A looping
    // effect has no end to wait for and an unknown name has nothing to play, so neither may take
    // longer than a load.
    EXPECT_LE(RunBatch(c.body, 30), kLoadFrames);
  }
  EXPECT_EQ(log->Count("no effect is named \"no_such_effect\""), 1) << "an unknown name is logged once";
}

// Bad input in each speed mode: the command reports within the frames a
// load takes (a skip is not held), the words are logged once, nothing is
// left playing, and the story goes on.
TEST_F(EffectPlayTest, BadInputIsLoggedOnceAndTheStoryGoesOn) {
  // The table splits both names at underscores: bundle "no" (then "such",
  // "bundle"), and template "no" with "such_template" for its preload part.
  effects->AddRow({.EffectID = 12, .EffectFlag = "", .EffectFileName = "sparks", .EffectType = 3,
                   .EffectABName = "no_such_bundle", .EffectScriptName = "bundleless"});
  // The bundle "common" exists, so this play gets as far as the template before it fails, one step
  // later than the row above.
  effects->AddRow({.EffectID = 13, .EffectFlag = "", .EffectFileName = "no_such_template", .EffectType = 3,
                   .EffectABName = "common", .EffectScriptName = "templateless"});
  struct Case {
    const char* what;
    std::string before;  // played first, untimed
    std::string body;
    const char* logged;  // null: not checked
  };
  const Case cases[] = {
      {"an effect bundle that is not there", "", PlayCall(7, "bundleless"), "of bundle \"no\" did not load"},
      {"a template the bundle lacks", "", PlayCall(7, "templateless"),
       "template \"no\" of bundle \"common\" did not load"},
      {"a play number that is not a number", "",
       "Helper.ExecAction('EffectAction', 'mode:play effid:seven name:sparks')\n", "\"seven\" is not a whole number"},
      {"a switch to a variant the effect lacks", PlayCall(7, "sparks"),
       "Helper.ExecAction('FlagEffectAction', 'fileno:7 index:1 value:9')\n", "has no variant \"1_9\""},
      {"a switch whose play number is no number", "",
       "Helper.ExecAction('FlagEffectAction', 'fileno:x index:1 value:1')\n", "\"x\" is not a whole number"},
      {"an unknown mode", "", "Helper.ExecAction('EffectAction', 'mode:explode effid:7')\n", "unknown mode \"explode\""},
  };
  // Both speeds run the same cases, since a failed command has to report on its own whether or not
  // the mode makes the batch wait for an effect's end.
  for (ENUM_SPEEDMODE speed : {ENUM_SPEEDMODE::Normal, ENUM_SPEEDMODE::SpeedForce}) {
    SetSpeedMode(speed);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (speed == ENUM_SPEEDMODE::Normal ? " (normal)" : " (skipping)"));
      // Puts sparks on the stage under number 7, so that the switch finds a playing effect and
      // fails on the variant name "1_9", built from index 1 and value 9.
      if (!c.before.empty()) RunBatch(c.before);
      // Drops the lines of the setup play and of earlier rounds. Every case comes round twice,
      // once per speed, and its message is expected once in each round, not once per run.
      log->lines.clear();
      // Twice the load allowance, 24 frames.
      EXPECT_LE(RunBatch(c.body, 60), 2 * kLoadFrames);
      if (c.logged) EXPECT_EQ(log->Count(c.logged), 1);
      // Frees number 7 for the next round. Some cases leave sparks playing there, and a leftover
      // play would change what the next command meets.
      RunBatch("Helper.ExecAction('EffectAction', 'mode:stopall')\n");
      EXPECT_EQ(effects->PlayingCount(), 0u);
    }
  }
}

TEST_F(EffectPlayTest, AVariantSwitchIsRecordedAfterTheTildeAndReplaysAsTwoCommands) {
  // Adds the variant "1_2", so the second switch below has a row of its own to find.
  effects->AddRow({.EffectID = 11, .EffectFlag = "1_2", .EffectFileName = "lightning", .EffectType = 2,
                   .EffectABName = "common", .EffectScriptName = "lightning"});
  RunBatch(PlayCall(4, "lightning"));
  RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:4 index:1 value:1')\n");
  // The second switch replaces the first in the record: only "value:2" stands after the tilde,
  // since a load has to restore the last state and not each step on the way to it.
  RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:4 index:1 value:2')\n");
  const Texts records = EffectRecords();
  ASSERT_EQ(records, Texts{"effect|mode:play effid:4 name:lightning~fileno:4 index:1 value:2"});
  // Turns the stored list back into the commands that a load runs.
  const auto plan = avg::PlanSaveCommandReplay(record->GetCommandList());
  Texts rebuilt;
  // The plan may hold steps for other parts of the stage, so only the classes with "Effect" in
  // their name are compared.
  for (const auto& step : plan)
    if (step.ClassName.find("Effect") != std::string::npos) rebuilt.push_back(step.ClassName + "(" + step.Text + ")");
  // The text is cut at the tilde into two commands. The play must come first, because a switch
  // works on a number that is already playing.
  EXPECT_EQ(rebuilt, (Texts{"EffectAction(mode:play effid:4 name:lightning)", "FlagEffectAction(fileno:4 index:1 value:2)"}));
}

TEST_F(EffectPlayTest, ASwitchOfAPlayThatNeverReachedTheStageReportsAtOnceInASkip) {
  effects->AddRow({.EffectID = 11, .EffectFlag = "1_2", .EffectFileName = "lightning", .EffectType = 2,
                   .EffectABName = "common", .EffectScriptName = "lightning"});
  // Recorded as playing, but without a copy: the template is not there.
  effects->PlayEffect(9, "lightning", {}, "mode:play effid:9 name:lightning", nullptr);
  ASSERT_TRUE(effects->IsPlaying(9));
  // This is the state under test: the number counts as playing, yet no copy is on the stage whose
  // animation could ever end a wait.
  ASSERT_FALSE(roots->IsPlaced(9));
  // The mode is set after the direct play, so only the switches below run in a skip.
  SetSpeedMode(ENUM_SPEEDMODE::SpeedRead);
  // The variant "1_2" does exist here, so the missing copy is the reason the switch must report
  // early.
  EXPECT_LE(RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:9 index:1 value:2')\n", 30), kLoadFrames);
  EXPECT_LE(RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:77 index:1 value:2')\n", 30), kLoadFrames)
      << "a play number that is not playing";
  EXPECT_LE(RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:9 index:1')\n", 30), kLoadFrames) << "no variant name";
}

TEST_F(EffectPlayTest, RemovingAWatchedAnimatedEffectDropsItFromTheWatchList) {
  SetSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  // RunBatch would wait for the whole animation, so the batch is started by hand and interrupted
  // in the middle.
  Call(PlayCall(2, "lightning") + "Helper.Batch()");
  module->StartAction();
  // The effect joins the watch list only after its load, hence the wait for that state instead of
  // a fixed number of frames.
  ASSERT_TRUE(RunUntil([&] { return roots->IsWatched(2); }, 60));
  // The stop comes while the play's end is still awaited (a torn-down stage).
  effects->RemoveEffect(2);
  EXPECT_FALSE(roots->IsWatched(2));
  EXPECT_FALSE(roots->IsPlaced(2));
  // It was the last animated effect, so its root is switched off with it.
  EXPECT_FALSE(roots->AniRoot()->ActiveSelf());
  rt->RunFrames(5);  // polling must not touch the destroyed object
  EXPECT_TRUE(RunUntil([&] { return ListDone(); }, 10)) << "the stop reported the waiting command";
}

TEST_F(EffectPlayTest, ARootHidesOnlyWhenTheLastEffectOfItsKindGoes) {
  // The same effect under two numbers gives two separate copies below one shared root.
  RunBatch(PlayCall(1, "sparks") + PlayCall(5, "sparks", " posx:2 posy:5"));
  ASSERT_TRUE(roots->IsPlaced(1));
  ASSERT_TRUE(roots->IsPlaced(5));
  RunBatch("Helper.ExecAction('EffectAction', 'mode:stop effid:1')\n");
  // ActiveSelf reads the object's own switch, so a hidden parent could not make these checks pass
  // or fail by accident.
  EXPECT_TRUE(roots->ParticleRootObject()->ActiveSelf()) << "play 5 still shows";
  EXPECT_TRUE(roots->ParticleCamera()->Owner().ActiveSelf());
  RunBatch("Helper.ExecAction('EffectAction', 'mode:stop effid:5')\n");
  EXPECT_FALSE(roots->ParticleRootObject()->ActiveSelf());
  EXPECT_FALSE(roots->ParticleCamera()->Owner().ActiveSelf());
}

TEST_F(EffectPlayTest, AShardBundleIsGivenBackAfterItsLastUser) {
  RunBatch(PlayCall(1, "sparks") + PlayCall(2, "lightning"));
  // Both effects come from the bundle "common", and each play counts as one user: 2, then 1 after
  // the first stop, then 0.
  EXPECT_EQ(effects->ABNameRef("common"), 2);
  RunBatch("Helper.ExecAction('EffectAction', 'mode:stop effid:1')\n");
  EXPECT_EQ(effects->ABNameRef("common"), 1);
  // With one user left the loader must stay, or the effect still playing would lose the bundle it
  // came from.
  EXPECT_NE(avg::BundleResourceFunc::GetABLoader(avg::ENUM_RESTYPE::effect, "common"), nullptr);
  RunBatch("Helper.ExecAction('EffectAction', 'mode:stop effid:2')\n");
  EXPECT_EQ(effects->ABNameRef("common"), 0);
  EXPECT_FALSE(avg::BundleResourceFunc::IsHasABLoader(avg::ENUM_RESTYPE::effect, "common"));
  EXPECT_EQ(EffectRecords(), Texts{});
}

TEST_F(EffectPlayTest, ASecondPlayUnderAPlayingNumberReplacesTheFirstWhole) {
  RunBatch(PlayCall(1, "sparks"));
  // The Ref turns false once its object is destroyed, where a plain pointer would be left dangling
  // and could not be tested.
  engine::Ref<engine::GameObject> first = roots->Placed(1);
  ASSERT_TRUE(first);
  RunBatch(PlayCall(1, "lightning"));
  EXPECT_FALSE(first) << "the first copy is gone";
  ASSERT_NE(roots->Placed(1), nullptr);
  // The Animator tells the two copies apart: lightning is the animated effect, sparks the particle
  // one.
  EXPECT_NE(AnimatorOf(1), nullptr) << "the new effect shows";
  // The second play adds a user and the replaced one gives its own back. A count of 2 would mean
  // that "common" could never be unloaded.
  EXPECT_EQ(effects->ABNameRef("common"), 1) << "one play holds the bundle";
  EXPECT_EQ(EffectRecords(), Texts{"effect|mode:play effid:1 name:lightning"});
}

TEST_F(EffectPlayTest, AffectionEffectsWithTheSettingOffDoNotHoldASkip) {
  // Switches off the player's setting for affection effects before the play is asked for.
  avg::GameEntry::GameDataManager()->GetgameMenuSetting()->isFeelingEffectShow = false;
  SetSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  // The row borrows the sample's sparks file, so the play could load; the setting alone keeps it
  // from showing.
  effects->AddRow({.EffectID = 141, .EffectFlag = "", .EffectFileName = "sparks", .EffectType = 3,
                   .EffectABName = "common", .EffectScriptName = "feeling141"});
  EXPECT_LE(RunBatch(PlayCall(6, "feeling141"), 30), kLoadFrames);
  // A refused play leaves no number in use and no record, so a later load does not bring the
  // effect back.
  EXPECT_FALSE(effects->IsPlaying(6));
  EXPECT_EQ(EffectRecords(), Texts{});
}

TEST_F(EffectPlayTest, Play170HoldsTheMaskUntilItsVariantEndsOrItStops) {
  auto* mask = avg::GameEntry::GameSystem()->GameMaskSystem();
  effects->AddRow({.EffectID = 11, .EffectFlag = "1_1", .EffectFileName = "lightning", .EffectType = 2,
                   .EffectABName = "common", .EffectScriptName = "lightning"});
  RunBatch(PlayCall(170, "lightning"));
  // It is the switch to variant "1_1" that is followed by the mask check; the plain play before it
  // only puts number 170 on the stage.
  RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:170 index:1 value:1')\n");
  EXPECT_EQ(mask->GetMaskState(), avg::ENUM_MASK_STATE::EffectPlay);
  // Reports the variant's end directly, so the test need not wait for the animation.
  effects->PlayEffectComplete(170, "1_1");
  EXPECT_EQ(mask->GetMaskState(), avg::ENUM_MASK_STATE::None);
  // The number is still playing after that end, so the same switch raises the mask once more, this
  // time for the stop to release.
  RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:170 index:1 value:1')\n");
  ASSERT_EQ(mask->GetMaskState(), avg::ENUM_MASK_STATE::EffectPlay);
  RunBatch("Helper.ExecAction('EffectAction', 'mode:stop effid:170')\n");
  EXPECT_EQ(mask->GetMaskState(), avg::ENUM_MASK_STATE::None);
  // The stop freed the number, so 170 has to be played again before it can be switched.
  RunBatch(PlayCall(170, "lightning"));
  RunBatch("Helper.ExecAction('FlagEffectAction', 'fileno:170 index:1 value:1')\n");
  effects->RemoveAllEffect();  // as every teardown of a story does
  EXPECT_EQ(mask->GetMaskState(), avg::ENUM_MASK_STATE::None);
}

TEST_F(EffectPlayTest, StopAllEmptiesThePlaysCopiesAndRecords) {
  RunBatch(PlayCall(1, "sparks") + PlayCall(2, "lightning"));
  RunBatch("Helper.ExecAction('EffectAction', 'mode:stopall')\n");
  EXPECT_EQ(effects->PlayingCount(), 0u);
  EXPECT_FALSE(roots->IsPlaced(1));
  EXPECT_FALSE(roots->IsPlaced(2));
  EXPECT_EQ(EffectRecords(), Texts{});
  // Both plays held "common", and stopall has to give back each of them.
  EXPECT_EQ(effects->ABNameRef("common"), 0);
}

// A loaded save plays its effects again while the stage is rebuilt out of
// sight: they run, but show only when the stage shows whole.
TEST_F(EffectPlayTest, EffectsPlayedIntoAHiddenStageShowWithIt) {
  auto* stage = avg::GameRegistry::Get<avg::BackCanvasComponent>();
  ASSERT_NE(stage, nullptr);
  // The returned value identifies this hold and is handed to ShowRestored below to end it.
  const int hold = stage->HideUntilRestored();
  RunBatch(PlayCall(1, "sparks", " posx:0 posy:5") + PlayCall(2, "lightning"));
  ASSERT_TRUE(roots->IsPlaced(1));
  ASSERT_TRUE(roots->IsPlaced(2));
  auto* ps = roots->Placed(1)->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  rt->RunFrames(5);
  EXPECT_GT(ps->ParticleCount(), 0u) << "the effect runs while held";
  // The root stays active so that the particles go on being simulated. Hiding is done by switching
  // off the two cameras and by the alpha of the canvas group, which covers the effects drawn on
  // the canvas.
  EXPECT_TRUE(roots->ParticleRootObject()->ActiveInHierarchy());
  EXPECT_FALSE(roots->ParticleCamera()->Owner().ActiveInHierarchy());
  EXPECT_FALSE(roots->AniCamera()->Owner().ActiveInHierarchy());
  auto* group = roots->UIAniRoot()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Alpha(), 0.0f);

  stage->ShowRestored(hold);
  EXPECT_TRUE(roots->ParticleCamera()->Owner().ActiveInHierarchy());
  EXPECT_TRUE(roots->AniCamera()->Owner().ActiveInHierarchy());
  EXPECT_EQ(group->Alpha(), 1.0f);

  // A stage cleared while held shows the effects again too.
  stage->HideUntilRestored();
  EXPECT_FALSE(roots->ParticleCamera()->Owner().ActiveInHierarchy());
  // Reset ends the hold without being given its value.
  stage->Reset();
  EXPECT_TRUE(roots->ParticleCamera()->Owner().ActiveInHierarchy());
}

// The main scene carries the scripted effects' nodes under the tween effect
// player, and a story script starts one by name.
TEST_F(EffectPlayTest, AStoryScriptPlaysAScriptedEffectOfTheScene) {
  avg::EffectManager* manager = avg::EffectManager::Instance();
  ASSERT_NE(manager, nullptr);
  // The nodes are looked up by name under the manager's object and must lie inactive until a
  // script starts them.
  for (const char* path : {"ef146", "ef178", "ef182", "ev13010"}) {
    engine::GameObject* node = manager->Owner().Find(path);
    ASSERT_NE(node, nullptr) << path;
    EXPECT_FALSE(node->ActiveSelf()) << path;
  }
  Call("EffectManager.StartEffect('turn', 'ef178')");
  EXPECT_TRUE(manager->IsStart());
  EXPECT_EQ(manager->Items().size(), 5u);
  // 45 frames are 1.5 s at 30 a second, so the effect is in the middle of its run.
  rt->RunFrames(45);
  EXPECT_TRUE(manager->Owner().Find("ef178")->ActiveSelf());
  // Together with the first 45 this makes 120 frames or 4 s, past the 3.2 s the effect lasts; it
  // must then have switched its node off by itself.
  rt->RunFrames(75);  // 3.2 s in all
  EXPECT_FALSE(manager->IsStart());
  EXPECT_FALSE(manager->Owner().Find("ef178")->ActiveSelf());
}

// A scripted effect started by the story function a load runs again plays
// on while the stage is rebuilt, drawn only once the stage shows.
TEST_F(EffectPlayTest, AScriptedEffectStartedIntoAHiddenStageShowsWithIt) {
  auto* stage = avg::GameRegistry::Get<avg::BackCanvasComponent>();
  avg::EffectManager* manager = avg::EffectManager::Instance();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(manager, nullptr);
  const int hold = stage->HideUntilRestored();
  Call("EffectManager.StartEffect('turn', 'ef178')");
  // Ten frames are about a third of a second, well inside the effect's 3.2 s, so it is still
  // running both here and after the stage shows.
  rt->RunFrames(10);
  EXPECT_TRUE(manager->IsStart()) << "it runs while held";
  // The node is active even while nothing is seen; the alpha of the group on the manager's own
  // object does the hiding, so the effect's time is not held up.
  EXPECT_TRUE(manager->Owner().Find("ef178")->ActiveInHierarchy());
  auto* group = manager->Owner().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Alpha(), 0.0f);
  stage->ShowRestored(hold);
  EXPECT_EQ(group->Alpha(), 1.0f);
  EXPECT_TRUE(manager->IsStart()) << "and goes on where it is";

  // A stage cleared while held shows them again too.
  stage->HideUntilRestored();
  EXPECT_EQ(group->Alpha(), 0.0f);
  stage->Reset();
  EXPECT_EQ(group->Alpha(), 1.0f);
}

}  // namespace
