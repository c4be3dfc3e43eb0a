// The scripted tween effects: the factory's names, the keyframes of
// "ev13010" and the built-in sequences, and the player's timing on unscaled
// time, over small effect nodes built here (each control a rectangle with a
// raw image) and a runtime stepping fixed 1/30 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/lua/LuaState.h"
#include "engine/tween/TweenManager.h"
#include "src/stage/effects/EffectFactory.h"
#include "src/stage/effects/EffectManager.h"
#include "src/stage/effects/TweenEv13010.h"
#include "src/stage/effects/ef146.h"
#include "src/stage/effects/ef178.h"
#include "src/stage/effects/ef182.h"

namespace {

using avg::EffectManager;
using avg::SwitchType;

constexpr float kFrame = 1.0f / 30;

// The control starts fully transparent and only 10 x 10, so any visible colour or larger size seen
// later was set by an effect.
engine::GameObject* Control(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* o = engine::GameObject::Create(name, parent);
  o->MakeRect();
  o->SetSizeDelta({10, 10});
  o->AddComponent<engine::RawImage>()->SetColor({1, 1, 1, 0});
  return o;
}

// One manager over five hidden effect nodes, stepped by hand. The runtime is the first member, so
// it exists before any object is created and is destroyed after the other members. The raw
// pointers only refer to scene objects and do not own them.
class EffectManagerTest : public ::testing::Test {
 protected:
  engine::Runtime rt;
  engine::GameObject* root = nullptr;
  EffectManager* manager = nullptr;
  int completions = 0;

  void SetUp() override {
    // TweenEv13010 looks this camera up by name for its "cam" item.
    engine::GameObject::Create("FrontCamera")->SetLocalPosition({0, 0, -10});
    root = engine::GameObject::Create("EffectManager");
    root->MakeRect();
    manager = root->AddComponent<EffectManager>();
    // Child names are what the keyframes address, and the node names serve as paths below the
    // manager. "plain" is there as a node for which the factory has no effect.
    Node("ef146", {"ev13020_1", "ev13020_2", "Fade"});
    Node("ef178", {"b1", "b2", "b3", "b4", "a"});
    Node("ef182", {"blood", "alpha"});
    Node("ev13010", {"rimg1", "rimg2"});
    Node("plain", {"x"});
  }
  engine::GameObject* Node(const std::string& name, const std::vector<std::string>& children) {
    engine::GameObject* n = engine::GameObject::Create(name, root);
    n->MakeRect();
    for (const std::string& c : children) Control(n, c);
    // Nodes start hidden, so an active node means that a start has shown it.
    n->SetActive(false);
    return n;
  }
  engine::GameObject* Find(const std::string& path) const { return root->Find(path); }
  engine::RawImage* Image(const std::string& path) const { return Find(path)->GetComponent<engine::RawImage>(); }
  // Each call of the returned callback adds one to the shared counter, so tests can tell a missing
  // completion from a doubled one.
  EffectManager::Callback Count() {
    return [this] { ++completions; };
  }
  // Frames until the completion came (-1 when it did not within `max`).
  int FramesToEnd(int max = 600) {
    // Relies on completions being zero on entry; with an older completion still counted it would
    // return 1 after a single frame. The cap of 600 frames is 20 s of stepped time.
    for (int i = 1; i <= max; ++i) {
      rt.RunFrames(1);
      if (completions > 0) return i;
    }
    return -1;
  }
};

TEST(EffectFactory, GivesTheFourScriptedEffectsByNameAndNoneOtherwise) {
  // The cast checks the concrete class, since a non-null result alone would not show that the
  // right effect came back. The temporary pointer lives until the end of the statement, long
  // enough for the comparison.
  EXPECT_NE(dynamic_cast<avg::TweenEv13010*>(avg::EffectFactory::GetEffect("ev13010").get()), nullptr);
  EXPECT_NE(dynamic_cast<avg::ef146*>(avg::EffectFactory::GetEffect("ef146").get()), nullptr);
  EXPECT_NE(dynamic_cast<avg::ef178*>(avg::EffectFactory::GetEffect("ef178").get()), nullptr);
  EXPECT_NE(dynamic_cast<avg::ef182*>(avg::EffectFactory::GetEffect("ef182").get()), nullptr);
  // These probe an exact match: the empty name, another case, a shortened name, a name that occurs
  // only inside a child's name, and a node without a class.
  for (const char* name : {"", "EF178", "ef17", "ev13020", "plain"})
    EXPECT_EQ(avg::EffectFactory::GetEffect(name), nullptr) << name;
}

TEST_F(EffectManagerTest, Ev13010FindsEveryChildAndTheFrontCamera) {
  engine::GameObject* node = Find("ev13010");
  Control(node, "other");
  engine::GameObject* second = Control(node, "rimg1");  // a later child of the same name
  avg::TweenEv13010 effect;
  const avg::TweenItems items = effect.InitControl(node);
  // Four children but three distinct names, plus the camera, make four items.
  ASSERT_EQ(items.size(), 4u);
  for (const char* key : {"rimg1", "rimg2", "other", "cam"}) EXPECT_TRUE(items.contains(key)) << key;
  EXPECT_EQ(items.at("rimg1").transf.Get(), second) << "the later child replaces the earlier";
  EXPECT_EQ(items.at("cam").transf.Get(), engine::GameObject::FindAnywhere("FrontCamera", true));
  EXPECT_FALSE(items.at("cam").rctransf) << "the camera has no rectangle";
  EXPECT_TRUE(items.at("rimg2").rctransf);
}

TEST_F(EffectManagerTest, Ev13010BuildsThreeFreshGroupsWithZAtZero) {
  avg::TweenEv13010 effect;
  avg::TweenGroups a = effect.InitTween();
  // Built from the same effect object, so shared queues between the two results would show up at
  // the end of the test.
  const avg::TweenGroups b = effect.InitTween();
  ASSERT_EQ(a.size(), 3u);
  struct Expect {
    float time;
    std::size_t steps;
    const char* item;
  };
  // The three groups alternate between the two pictures and add up to 14.6 s (1.6 + 7.5 + 5.5) and
  // 19 keyframes.
  const Expect expect[] = {{1.6f, 4, "rimg1"}, {7.5f, 11, "rimg2"}, {5.5f, 4, "rimg1"}};
  int shakes = 0;
  for (std::size_t g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    EXPECT_FLOAT_EQ(a[g].Time, expect[g].time);
    ASSERT_EQ(a[g].tweenqueue.size(), expect[g].steps);
    EXPECT_EQ(a[g].tweenqueue.front().Layer, 1) << "each group's first picture goes behind";
    EXPECT_EQ(a[g].tweenqueue.front().CurSwitchType, SwitchType::None);
    for (const avg::TweenParam& p : a[g].tweenqueue) {
      EXPECT_EQ(p.ControlItemName, expect[g].item);
      EXPECT_EQ(p.Pos.z, 0);
      // Shakes are counted over all the groups, so the total below holds wherever they sit in the
      // queues.
      if (p.isShake) {
        ++shakes;
        EXPECT_EQ(p.CurSwitchType, SwitchType::Transition);
        EXPECT_FLOAT_EQ(p.Time, 0.1f);
      }
    }
  }
  EXPECT_EQ(shakes, 3);
  EXPECT_EQ(a[2].tweenqueue[2].C, (engine::Color{1, 0, 0, 1})) << "the red tint";
  // The two queues are independent: emptying one leaves the other whole.
  a.clear();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[1].tweenqueue.size(), 11u);
}

TEST_F(EffectManagerTest, Ef178TurnsItsSlashesAndEndsOneSecondAfterTheLastFadeStarts) {
  manager->StartEffect("ef178", "ef178", Count());
  ASSERT_TRUE(manager->IsStart());
  EXPECT_TRUE(Find("ef178")->ActiveSelf());
  // The turns are in place right after the start, before any frame. They are compared as written:
  // -10 is not brought round to 350.
  const float angles[] = {-10, 170, 300, 140};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Find("ef178/b" + std::to_string(k + 1))->LocalEuler().z, angles[k]);

  // Group 3 starts (b2's fade-out) while b1 still fades: they overlap.
  int frame = 0;
  // QueuedGroups leaves out the group now playing, so two queued with the third playing means five
  // in all. The frame counter also runs on through the second loop, so a stalled sequence ends in
  // a failed assertion instead of an endless loop.
  while (manager->QueuedGroups() > 2 && frame < 200) {
    rt.RunFrames(1);
    ++frame;
  }
  ASSERT_EQ(manager->QueuedGroups(), 2u);
  // The next group starts when the group's own time is up, not when its tweens end. At that moment
  // b1 has about 0.2 s of its fade left, so its alpha must lie strictly between 0 and 1.
  EXPECT_GT(Image("ef178/b1")->GetColor().a, 0.0f) << "b1's fade lasts 0.5 s, its group 0.3 s";
  EXPECT_LT(Image("ef178/b1")->GetColor().a, 1.0f);
  // The last group (b4's fade-out) starts when none is left queued.
  while (manager->QueuedGroups() > 0 && frame < 200) {
    rt.RunFrames(1);
    ++frame;
  }
  ASSERT_EQ(manager->QueuedGroups(), 0u);
  // An empty queue does not mean the end: the last group is still playing and has its second to
  // run.
  ASSERT_TRUE(manager->HasGroup());
  EXPECT_GT(Image("ef178/b3")->GetColor().a, 0.0f) << "b3 still fades as b4's fade begins";
  // One second is 30 frames of 1/30 s; one frame either way allows for rounding.
  const int last = FramesToEnd();
  EXPECT_GE(last, 29);
  EXPECT_LE(last, 31);
  EXPECT_EQ(Image("ef178/b4")->GetColor().a, 0.0f) << "the fade was over 0.5 s before the end";
  EXPECT_FALSE(Find("ef178")->ActiveSelf());
  EXPECT_FALSE(manager->IsStart());
  EXPECT_FALSE(manager->CurEffect());
  // A further second of frames, in which a finished effect must not report again.
  rt.RunFrames(30);
  EXPECT_EQ(completions, 1) << "called once";
}

TEST_F(EffectManagerTest, AtOnceKeyframesSetSizePositionAndColour) {
  manager->StartEffect("ef182", "ef182", Count());
  // The first frame runs the first keyframe: the flash at its full size.
  rt.RunFrames(1);
  EXPECT_EQ(Find("ef182/alpha")->RectSize(), (engine::Vec2{2000, 2000}));
  EXPECT_EQ(Find("ef182/alpha")->LocalPosition(), (engine::Vec3{0, 0, 0}));
  // After the flash (0.02 + 0.08 + 0.02 s): the picture at once, opaque.
  rt.RunFrames(5);
  EXPECT_EQ(Find("ef182/blood")->LocalPosition(), (engine::Vec3{192, -160, 0}));
  EXPECT_EQ(Find("ef182/blood")->RectSize(), (engine::Vec2{1080, 1080}));
  EXPECT_EQ(Image("ef182/blood")->GetColor(), (engine::Color{1, 1, 1, 1}));
}

TEST_F(EffectManagerTest, ATransitionToTheCurrentSizeAndPlaceTweensOnlyTheColour) {
  manager->StartEffect("ef182", "ef182", Count());
  rt.RunFrames(1);  // "alpha" set at once to its size and place
  // A frame of about 0.033 s already outlasts the first 0.02 s. The 0.08 s transition spans more
  // than two frames, so it is still playing when checked.
  rt.RunFrames(1);  // the red flash's transition starts within the first 0.02 s
  engine::GameObject* flash = Find("ef182/alpha");
  // Colour tweens are registered on the image, size and move tweens on the object, which is why
  // the two can be asked about separately.
  EXPECT_TRUE(engine::TweenManager::IsPlaying(Image("ef182/alpha")));
  EXPECT_FALSE(engine::TweenManager::IsPlaying(flash)) << "no size or move tween for values already there";
}

TEST_F(EffectManagerTest, TheSequenceIgnoresTheTimeScale) {
  // With a scale of zero the scaled time stands still, so a sequence that used it would never end
  // and FramesToEnd would give -1.
  rt.SetTimeScale(0);
  manager->StartEffect("ef182", "ef182", Count());
  const int frames = FramesToEnd();
  // 2.3 s at 30 frames a second is 69 frames, with one frame of tolerance either way.
  EXPECT_GE(frames, 68);  // 2.3 s
  EXPECT_LE(frames, 70);
  EXPECT_EQ(Image("ef182/blood")->GetColor().a, 0.0f) << "the colour tween ran on unscaled time";
}

TEST_F(EffectManagerTest, Ef146FlashesTheScreenWhiteForOneSecond) {
  manager->StartEffect("ef146", "ef146", Count());
  rt.RunFrames(3);
  EXPECT_EQ(Find("ef146/ev13020_1")->RectSize(), (engine::Vec2{1600, 1200}));
  EXPECT_EQ(Find("ef146/Fade")->RectSize(), (engine::Vec2{1280, 720})) << "the screen's size";
  EXPECT_EQ(Image("ef146/Fade")->GetColor(), (engine::Color{1, 1, 1, 1}));
  // The picture still has the zero alpha it was created with, so the effect leaves this child
  // alone.
  EXPECT_EQ(Image("ef146/ev13020_2")->GetColor().a, 0.0f) << "never driven";
  const int frames = FramesToEnd();
  // The three frames already run belong to the same second, so they are added before comparing
  // with 30.
  EXPECT_GE(frames + 3, 29);
  EXPECT_LE(frames + 3, 31);
}

TEST_F(EffectManagerTest, StartsThatCannotPlayReportAtOnceAndLeaveNothingShown) {
  struct Case {
    const char* what;
    // Wraps the different start calls in one signature, so that every case goes through the same
    // checks.
    std::function<void(EffectManager&, EffectManager::Callback)> start;
    const char* node;  // the node that must not stay shown, if any
  };
  const Case cases[] = {
      {"a path with no node", [](EffectManager& m, auto cb) { m.StartEffect("ghost", "nowhere", std::move(cb)); },
       nullptr},
      {"a node without a scripted class", [](EffectManager& m, auto cb) { m.StartEffect("p", "plain", std::move(cb)); },
       "plain"},
      {"a name never started", [](EffectManager& m, auto cb) { m.StartEffect("ef178", std::move(cb)); }, nullptr},
      {"a flag for a name never started",
       [](EffectManager& m, auto cb) { m.StartEffectByFlag("ef182", "1", std::move(cb)); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    completions = 0;
    c.start(*manager, Count());
    // No frame has run yet: the completion comes inside the start call, so a caller waiting for it
    // is not left hanging. It must also be dropped afterwards, or a later end could call it again.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(manager->IsStart());
    EXPECT_FALSE(manager->HasCompletion());
    if (c.node) {
      EXPECT_FALSE(Find(c.node)->ActiveSelf());
    }
    rt.RunFrames(5);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(EffectManagerTest, AFlagStartOfABuiltInEffectShowsAndEndsAtOnce) {
  for (const char* name : {"ef146", "ef178", "ef182"}) {
    SCOPED_TRACE(name);
    completions = 0;
    // An empty completion is allowed. This run only makes the name known; without it the flag
    // start would take the unknown-name way out, tested above, and prove nothing about the effect.
    manager->StartEffect(name, name, nullptr);
    rt.RunFrames(200);  // played to its end, so its path is remembered
    ASSERT_FALSE(manager->IsStart());
    // Starting by flag plays no sequence for these effects: the completion arrives and the node is
    // hidden again before the call returns.
    manager->StartEffectByFlag(name, "1", Count());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Find(name)->ActiveSelf());
    EXPECT_FALSE(manager->IsStart());
  }
}

TEST_F(EffectManagerTest, ARememberedNameStartsAgainByItsPath) {
  // The name differs from the path on purpose. The name is only the key to remember by, and the
  // path leads to the node and its effect.
  manager->StartEffect("slashes", "ef178", nullptr);
  rt.RunFrames(200);
  ASSERT_FALSE(manager->IsStart());
  manager->StartEffect("slashes", Count());
  EXPECT_TRUE(manager->IsStart());
  EXPECT_TRUE(Find("ef178")->ActiveSelf());
  // More than 90 frames, or 3 s, shows that the whole sequence played again and did not end at
  // once.
  EXPECT_GT(FramesToEnd(), 90);
  EXPECT_EQ(completions, 1);
}

TEST_F(EffectManagerTest, AStartWhileAnotherPlaysEndsTheFirstOnce) {
  int first = 0;
  manager->StartEffect("ef182", "ef182", [&first] { ++first; });
  rt.RunFrames(10);
  // The running effect is ended inside this call: its completion runs and its node is hidden with
  // no frame in between. Separate counters show which of the two effects reported.
  manager->StartEffect("ef178", "ef178", Count());
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(Find("ef182")->ActiveSelf()) << "the first picture does not stay on the screen";
  EXPECT_TRUE(Find("ef178")->ActiveSelf());
  EXPECT_GT(FramesToEnd(), 90) << "the second plays its whole sequence";
  EXPECT_EQ(first, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(EffectManagerTest, ACompletionMayStartTheNextEffect) {
  // The new start happens inside the first effect's completion. It lasts only if the manager has
  // finished its own clean-up before calling out; clearing state afterwards would wipe the chained
  // effect. Only the second effect counts, so FramesToEnd waits through both, about 3.3 s.
  manager->StartEffect("ef182", "ef182", [this] { manager->StartEffect("ef146", "ef146", Count()); });
  ASSERT_GT(FramesToEnd(), 60);
  EXPECT_EQ(completions, 1) << "the chained effect played to its end";
  EXPECT_FALSE(Find("ef146")->ActiveSelf());
}

TEST_F(EffectManagerTest, ResetDropsTheSequenceButKeepsTheStartAndItsCompletion) {
  manager->StartEffect("ef178", "ef178", Count());
  rt.RunFrames(5);
  // The reset clears the groups, the items and the effect, but not the started flag or the
  // completion. With no group left to finish, the frames that follow bring no completion.
  manager->ResetManager();
  EXPECT_EQ(manager->QueuedGroups(), 0u);
  EXPECT_FALSE(manager->HasGroup());
  EXPECT_TRUE(manager->Items().empty());
  EXPECT_FALSE(manager->CurEffect());
  EXPECT_TRUE(manager->IsStart());
  EXPECT_TRUE(manager->HasCompletion());
  rt.RunFrames(5);  // nothing left to advance
  EXPECT_EQ(completions, 0);
}

TEST_F(EffectManagerTest, ScriptsStartEffectsWithOrWithoutAPathAndACompletion) {
  engine::LuaState lua;
  EffectManager::BindLua(lua);
  ASSERT_TRUE(lua.Run("done = 0\nEffectManager.StartEffect('cut', 'ef182', function() done = done + 1 end)", "t"))
      << lua.LastError();
  EXPECT_TRUE(manager->IsStart());
  // 80 frames are about 2.7 s, enough for the 2.3 s of ef182.
  rt.RunFrames(80);
  EXPECT_EQ(lua.Get<int>("done"), 1);
  // Without a path the second argument is the completion, and the path comes from the first start
  // of 'cut'. Adding 10 instead of 1 tells the two apart: 11 means that each ran exactly once.
  ASSERT_TRUE(lua.Run("EffectManager.StartEffect('cut', function() done = done + 10 end)", "t")) << lua.LastError();
  rt.RunFrames(80);
  EXPECT_EQ(lua.Get<int>("done"), 11);
  // The completion may be left out from a script as well. Only the absence of a script error is
  // checked here, not what the three calls leave behind.
  ASSERT_TRUE(lua.Run("EffectManager.StartEffect('cut')\nEffectManager.StartEffectByFlag('cut', 'x')\n"
                      "EffectManager.ResetManager()",
                      "t"))
      << lua.LastError();
}

}  // namespace
