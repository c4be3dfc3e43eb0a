// Clips: curves sampled onto the objects below the animator, sprite keys and
// events sent to the animator's object.
#include <map>

#include "AnimFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/SpriteRenderer.h"
#include "tests/support/TestSupport.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::GameObject;

// An event handler that jumps to state "b" from inside the clip.
class Jumper : public engine::Component {
 public:
  // Called by the animator while it is still sending the events of state "a", so Play() changes
  // the state underneath that loop. The journal line comes first to put "jump" ahead of whatever
  // state "b" sends.
  void OnJump() {
    EventSink::journal.push_back("jump");
    Owner().GetComponent<Animator>()->Play("b");
  }
  // Takes the controller, and with it the clip whose events are being sent, away from the animator
  // in the middle of sending.
  void OnDrop() {
    EventSink::journal.push_back("drop");
    Owner().GetComponent<Animator>()->SetController(nullptr);
  }
  // Destroys the object that carries both this component and the calling animator. The journal is
  // static and written beforehand, so nothing of this component is touched once the object is
  // gone.
  void OnVanish() {
    EventSink::journal.push_back("vanish");
    GameObject::DestroyImmediate(&Owner());
  }
  static void Register() {
    // The static local runs the lambda once per process, so each test that needs the handlers can
    // call Register() without registering them twice.
    static const bool done = [] {
      engine::Messages::Register<Jumper>("OnJump", &Jumper::OnJump);
      engine::Messages::Register<Jumper>("OnDrop", &Jumper::OnDrop);
      engine::Messages::Register<Jumper>("OnVanish", &Jumper::OnVanish);
      return true;
    }();
    (void)done;
  }
};

std::vector<std::string> Journal() { return EventSink::journal; }
using Lines = std::vector<std::string>;

// The events are listed out of time order (0.5, 0, 0.25) on purpose: the journal has to follow
// their times, not their places in the JSON. The second pass has reached only 0.4 s after 27
// frames, so its "count:3" is still missing.
TEST_F(AnimTest, EventsFireOncePerPassInOrderAcrossLoopWraps) {
  const char* json = R"({"states": [{"name": "s", "clip": {"length": 0.5, "loop": true, "events": [
      {"time": 0.5, "function": "OnCount", "int": 3},
      {"time": 0, "function": "OnPing"},
      {"time": 0.25, "function": "OnHit", "string": "x"}]}}]})";
  GameObject* o = nullptr;
  Animated(json, &o);
  o->AddComponent<EventSink>();
  Frames(27);  // 0.9 s: the entry frame fires the events at 0; 0.5 ends pass one and starts pass two
  EXPECT_EQ(Journal(), (Lines{"ping", "hit:x", "count:3", "ping", "hit:x"}));

  // Several events inside one long frame, still in order: 0.4 s per frame.
  EventSink::journal.clear();
  GameObject* fast = nullptr;
  // Speed 12 makes a frame 12/30 = 0.4 s, so three frames cover 1.2 s of a 0.5 s clip. The second
  // frame runs from 0.4 to 0.8 and alone has to send "count:3", "ping" and "hit:x", wrapping in
  // the middle.
  Animated(json, &fast)->speed = 12;
  fast->AddComponent<EventSink>();
  // Both sinks write to the one static journal, so the first animator has to stop or its events
  // would mix with those of the fast one.
  o->GetComponent<Animator>()->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(Journal(), (Lines{"ping", "hit:x", "count:3", "ping", "hit:x", "count:3", "ping"}));
}

TEST_F(AnimTest, EventsOfAClipThatPlaysOnceFireOnceAndAMissingReceiverIsAWarningOnce) {
  testsupport::LogCapture log;
  GameObject* o = nullptr;
  Animated(R"({"states": [{"name": "s", "clip": {"length": 0.5, "events": [
      {"time": 0.25, "function": "OnHit", "string": "once"},
      {"time": 0.3, "function": "Nobody"}]}}]})", &o);
  o->AddComponent<EventSink>();
  // 60 frames are 2 s, four times the clip's length. Time keeps running past the end, yet neither
  // event may come a second time.
  Frames(60);
  EXPECT_EQ(Journal(), (Lines{"hit:once"}));
  EXPECT_EQ(log.Count("event \"Nobody\" has no receiver"), 1);

  // Handlers for other classes only: still no receiver, warned once however often it passes.
  GameObject* bare = nullptr;
  Animated(R"({"states": [{"name": "s", "clip": {"length": 0.2, "loop": true,
      "events": [{"time": 0.1, "function": "OnPing"}]}}]})", &bare, "Bare");
  // One second is five passes of the 0.2 s clip, so the event goes by at 0.1, 0.3, 0.5, 0.7 and
  // 0.9 s, and only the first of these may warn.
  Frames(30);
  EXPECT_EQ(log.Count("Animator on Bare: event \"OnPing\" has no receiver"), 1);
  EXPECT_EQ(Errors(), 0);
}

// Both events of "a" sit at 0.1 s, with the jump listed first. Once the handler has entered "b",
// the rest of the old clip's list must be dropped, so "late" never reaches the journal, while the
// event at time 0 of "b" still does.
TEST_F(AnimTest, AHandlerThatPlaysAnotherStateEndsTheOldStatesEvents) {
  Jumper::Register();
  GameObject* o = nullptr;
  Animator* a = Animated(R"({"states": [
      {"name": "a", "clip": {"length": 1, "events": [{"time": 0.1, "function": "OnJump"},
                                                      {"time": 0.1, "function": "OnHit", "string": "late"}]}},
      {"name": "b", "clip": {"length": 1, "events": [{"time": 0, "function": "OnHit", "string": "b"}]}}]})", &o);
  o->AddComponent<Jumper>();
  o->AddComponent<EventSink>();
  // 0.1 s is three frames, give or take rounding. The fourth makes sure the event has passed and
  // "b" has had time to send its own.
  Frames(4);
  EXPECT_EQ(Journal(), (Lines{"jump", "hit:b"}));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("b"));
}

TEST_F(AnimTest, AHandlerMayDropTheControllerOrDestroyTheObject) {
  Jumper::Register();
  for (const char* fn : {"OnDrop", "OnVanish"}) {
    SCOPED_TRACE(fn);
    EventSink::journal.clear();
    GameObject* o = nullptr;
    Animated(std::string(R"({"states": [{"name": "a", "clip": {"length": 0.1, "loop": true, "events": [
        {"time": 0.05, "function": ")") + fn + R"("}, {"time": 0.05, "function": "OnPing"}]}}]})", &o);
    o->AddComponent<Jumper>();
    o->AddComponent<EventSink>();
    // A plain pointer would dangle after "OnVanish"; the Ref tests false once its object is
    // destroyed, which is how the check below tells the two cases apart.
    engine::Ref<GameObject> ref(o);
    Frames(10);
    // Ten frames are more than three passes of the 0.1 s clip. A single line therefore means that
    // the "OnPing" at the same time was dropped and that no later pass sent anything either.
    EXPECT_EQ(Journal().size(), 1u);
    if (ref) {
      // Reached for "OnDrop" only: the object lives on, and an animator without a controller
      // reports an empty state name.
      EXPECT_EQ(ref->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "");
    }
  }
}

// Root (animator) with Body (image), Panel (group + image) > Mover (rect), Flag.
struct Tree {
  // Plain pointers that keep nothing alive: after a test destroys one of these objects, its
  // pointer, and those to objects below it, must not be used again.
  GameObject* root;
  GameObject* body;
  GameObject* panel;
  GameObject* mover;
  GameObject* flag;
  Animator* animator;
};

Tree MakeTree(const std::string& json) {
  Tree t{};
  t.root = GameObject::Create("Root");
  t.body = GameObject::Create("Body", t.root);
  t.body->AddComponent<engine::Image>();
  t.panel = GameObject::Create("Panel", t.root);
  // Panel gets two components that have an alpha, so that the "alpha" curve has to choose between
  // them.
  t.panel->AddComponent<engine::CanvasGroup>();
  t.panel->AddComponent<engine::Image>();
  t.mover = GameObject::Create("Mover", t.panel);
  t.mover->MakeRect();
  t.flag = GameObject::Create("Flag", t.root);
  t.animator = t.root->AddComponent<Animator>();
  t.animator->SetController(AnimTest::Controller(json));
  return t;
}

// Most curves run straight from one key to the next over a 1 s clip, so the expected value at time
// t is easy to work out: "localScale.y" from 1 to 3 gives 1.8 at 0.4 s. The "step" curves hold a
// key's value until the next key. The last two entries are wrong on purpose, one in its path and
// one in its property, and must not disturb the others.
constexpr const char* kCurves = R"({"states": [{"name": "show", "clip": {"length": 1, "curves": [
    {"path": "Body", "property": "alpha", "keys": [[0, 0], [1, 1]]},
    {"path": "Body", "property": "color.r", "keys": [[0, 1], [1, 0]]},
    {"path": "Body", "property": "fillAmount", "keys": [[0, 0], [1, 1]]},
    {"path": "Body", "property": "enabled", "interpolation": "step", "keys": [[0, 1], [0.8, 0]]},
    {"path": "Panel", "property": "alpha", "keys": [[0, 1], [1, 0]]},
    {"path": "Panel/Mover", "property": "anchoredPosition.x", "keys": [[0, 0], [1, 200]]},
    {"path": "Panel/Mover", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
    {"path": "Panel/Mover", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]},
    {"path": "Flag", "property": "active", "interpolation": "step", "keys": [[0, 1], [0.5, 0]]},
    {"path": "Flag", "property": "localPosition.y", "keys": [[0, 5], [1, 5]]},
    {"path": "Missing/Path", "property": "alpha", "keys": [[0, 0]]},
    {"path": "", "property": "bogus", "keys": [[0, 0]]}]}}]})";

TEST_F(AnimTest, CurvesAreSampledOntoTheObjectsAtTheirPaths) {
  testsupport::LogCapture log;
  Tree t = MakeTree(kCurves);
  Frames(12);  // 0.4 s
  auto* body = t.body->GetComponent<engine::Image>();
  EXPECT_NEAR(body->Alpha(), 0.4f, 1e-3);
  EXPECT_NEAR(body->GetColor().r, 0.6f, 1e-3);
  EXPECT_NEAR(body->FillAmount(), 0.4f, 1e-3);
  EXPECT_TRUE(body->Enabled());
  EXPECT_NEAR(t.panel->GetComponent<engine::CanvasGroup>()->Alpha(), 0.6f, 1e-3);
  EXPECT_FLOAT_EQ(t.panel->GetComponent<engine::Image>()->Alpha(), 1);  // the group takes "alpha"
  EXPECT_NEAR(t.mover->AnchoredPosition().x, 80, 1e-2);
  EXPECT_NEAR(t.mover->LocalScale().y, 1.8f, 1e-3);
  EXPECT_NEAR(t.mover->LocalEuler().z, 36, 1e-2);
  EXPECT_TRUE(t.flag->ActiveSelf());
  EXPECT_FLOAT_EQ(t.flag->LocalPosition().y, 5);
  Frames(6);  // 0.6 s
  // The step key at 0.5 s has switched Flag off. The object stays a target while inactive, or the
  // curve could not switch it on again after the replay below.
  EXPECT_FALSE(t.flag->ActiveSelf());
  Frames(9);  // 0.9 s
  EXPECT_FALSE(body->Enabled());

  t.animator->Play("show");  // entering again finds the targets again, without logging again
  Frames(3);
  EXPECT_TRUE(t.flag->ActiveSelf());
  EXPECT_TRUE(body->Enabled());
  EXPECT_EQ(log.Count("curve \"alpha\" on \"Missing/Path\": no object at that path; skipped"), 1);
  EXPECT_EQ(log.Count("unknown property \"bogus\""), 1);
}

// One target goes through Destroy and one through DestroyImmediate while the clip holds on to
// both. The curves on Mover must still arrive: 12 frames are 0.4 s, and 0.4 of 200 is 80.
TEST_F(AnimTest, DestroyedTargetsAreSkippedWhileTheRestPlaysOn) {
  Tree t = MakeTree(kCurves);
  Frames(3);
  GameObject::Destroy(t.body);
  GameObject::DestroyImmediate(t.flag);
  Frames(9);
  EXPECT_NEAR(t.mover->AnchoredPosition().x, 80, 1e-2);
  // Mover is a child of Panel and goes with it, so no target is left. From here on only the
  // state's time can be checked, 15 frames or 0.5 of the clip.
  GameObject::DestroyImmediate(t.panel);
  Frames(3);
  EXPECT_NEAR(t.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3);
}

TEST_F(AnimTest, SpriteKeysStepThroughTheSpritesTheResolverFinds) {
  testsupport::LogCapture log;
  std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
  for (const char* n : {"open", "shut"})
    sprites[n] = engine::Sprite::Whole(std::make_shared<engine::Texture>(2, 2), n);
  GameObject* o = nullptr;
  // A sprite key is either a plain name, which gives a reference with an empty bundle, or an
  // object naming bundle and asset. The resolver's journal shows the difference as ":open" and
  // "role/a:shut".
  Animator* a = Animated(R"({"states": [{"name": "blink", "clip": {"length": 1, "loop": true, "curves": [
      {"path": "Eyes", "property": "sprite", "sprites": [[0, "open"], [0.5, {"bundle": "role/a", "asset": "shut"}]]},
      {"path": "World", "property": "sprite", "sprites": [[0, "shut"], [0.3, "gone"]]}]}}]})", &o);
  // The children are added after the controller was set but before the first frame, and the curves
  // still find them. One has an Image and the other a SpriteRenderer, so "sprite" is checked on
  // both.
  auto* eyes = GameObject::Create("Eyes", o)->AddComponent<engine::Image>();
  auto* world = GameObject::Create("World", o)->AddComponent<engine::SpriteRenderer>();
  std::vector<std::string> asked;
  // The lambda holds "asked" and "sprites" by reference, so it may be called only while this test
  // body runs. It looks up by asset name alone and returns null for "gone".
  a->SetSpriteResolver([&](const engine::AssetRef& r) -> std::shared_ptr<engine::Sprite> {
    asked.push_back(r.bundle + ":" + r.asset);
    auto it = sprites.find(r.asset);
    return it == sprites.end() ? nullptr : it->second;
  });
  EXPECT_EQ(asked, (Lines{":open", "role/a:shut", ":shut", ":gone"}));  // once each, up front
  Frames(3);
  EXPECT_EQ(eyes->GetSprite(), sprites["open"]);
  EXPECT_EQ(world->GetSprite(), sprites["shut"]);
  Frames(15);  // 0.6
  EXPECT_EQ(eyes->GetSprite(), sprites["shut"]);
  EXPECT_EQ(world->GetSprite(), sprites["shut"]);  // "gone" is skipped
  Frames(15);  // 1.1: the second pass
  // 33 frames are 1.1 s, which is 0.1 s into the second pass, so the key at 0 applies again.
  EXPECT_EQ(eyes->GetSprite(), sprites["open"]);
  Frames(15);
  // Later passes use the sprites already found; a lookup during playback would make this count
  // grow.
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(log.Count("sprite \"gone\" was not found"), 1);
}

}  // namespace
}  // namespace animtest
