/*
 * Checks when component hooks run and when objects and the references to them come to an end. The
 * tests build objects, move the runtime on with Frame, one step of 1/30 s unless a count is given,
 * and then compare the journal, in which Recorder components write lines such as "a.Awake". Later
 * tests cover the scaled and unscaled clocks, calls put off to a later frame, and hooks tied to a
 * frame phase. Error counts belong to Log rather than to a test, so tests that check them reset
 * them just before the step under test.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Recorder;

namespace {

class LifecycleTest : public CoreTest {};

TEST_F(LifecycleTest, SceneLoadRunsEveryCreationHookBeforeAnyStart) {
  rt->RegisterScene("Main", [this](Scene&) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>(&journal, "a");
    GameObject* b = GameObject::Create("B", a);
    b->AddComponent<Recorder>(&journal, "b");
    GameObject* hidden = GameObject::Create("Hidden");
    // Deactivated before the Recorder is added; in the other order the component would wake while
    // the object was still active.
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&journal, "hidden");
  });
  rt->LoadScene("Main");
  Frame();
  // Awake and OnEnable run as a pair per object, parent before child. Both pairs come before the
  // first Start, so a Start may rely on other objects of the scene having woken.
  std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                       "a.Start", "b.Start",    "a.Update", "b.Update"};
  EXPECT_EQ(journal.lines, expected);
  EXPECT_EQ(journal.Count("hidden.Awake"), 0) << "inactive objects wake when first activated";
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject* o = GameObject::Create("O");
  Frame();
  // The object is already live, so Awake and OnEnable run inside AddComponent itself. The check
  // that follows comes before any frame for that reason.
  o->AddComponent<Recorder>(&journal, "late");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Frame();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWakesOnFirstActivation) {
  GameObject* o = GameObject::Create("O");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>(&journal, "r");
  Frame();
  EXPECT_TRUE(journal.lines.empty());
  o->SetActive(true);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frame();
  // The frame spent inactive does not count; the single update is from the frame after activation.
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndEnableHooksPair) {
  GameObject* o = GameObject::Create("O");
  auto* r = o->AddComponent<Recorder>(&journal, "r");
  Frame();
  r->SetEnabled(false);
  // Two disabled frames leave the count at the 1 from the first frame; the frame after re-enabling
  // makes it 2.
  Frame(2);
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(true);
  Frame();
  EXPECT_EQ(r->updates, 2);
  // One OnEnable comes from AddComponent and the second from SetEnabled(true), with a single
  // OnDisable between them.
  EXPECT_EQ(journal.Count("r.OnEnable"), 2);
  EXPECT_EQ(journal.Count("r.OnDisable"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsReadEmptyAfterwards) {
  GameObject* o = GameObject::Create("O");
  GameObject* child = GameObject::Create("Child", o);
  auto* r = child->AddComponent<Recorder>(&journal, "r");
  // References to the root, its child and the child's component show that destroying the root
  // takes the whole subtree with it.
  Ref<GameObject> ref(o);
  Ref<GameObject> childRef(child);
  Ref<Recorder> compRef(r);
  Frame();
  GameObject::Destroy(o);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  // The raw pointer may still be used here because the object lives until the frame ends. After
  // the next Frame only the references may be asked.
  EXPECT_TRUE(o->DestroyRequested());
  EXPECT_EQ(journal.Count("r.OnDestroy"), 0);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(journal.Count("r.OnDisable"), 1);
  EXPECT_EQ(journal.Count("r.OnDestroy"), 1);
  EXPECT_EQ(GameObject::FindRoot("O"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
  GameObject* o = GameObject::Create("O");
  Ref<GameObject> ref(o);
  GameObject::Destroy(o, 0.1f);  // 3 frames at 30 per second
  // Two frames make about 0.067 s, short of the 0.1 s delay; the third reaches it.
  Frame(2);
  EXPECT_TRUE(ref);
  Frame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesRefsAtOnce) {
  GameObject* o = GameObject::Create("O");
  auto* r = o->AddComponent<Recorder>(&journal, "r");
  Ref<Recorder> compRef(r);
  // Given a component, the call removes just that one: the object lives on and GetComponent no
  // longer finds it. The later call with the object removes the object itself.
  GameObject::DestroyImmediate(r);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  Ref<GameObject> ref(o);
  GameObject::DestroyImmediate(o);
  EXPECT_FALSE(ref);
  Frame();  // nothing dangles in the per-frame lists
}

TEST_F(LifecycleTest, ExceptionInOneHookDoesNotStopTheOthersOrTheNextFrame) {
  GameObject* o = GameObject::Create("O");
  auto* bad = o->AddComponent<Recorder>(&journal, "bad");
  bad->throwInUpdate = true;
  auto* good = GameObject::Create("P")->AddComponent<Recorder>(&journal, "good");
  // Clears the counts left by earlier work, so the total below comes from the two frames alone.
  Log::ResetCounts();
  Frame(2);
  // The throwing component stays in the update pass: it is called again in the second frame, and
  // its counter goes up although each call throws.
  EXPECT_EQ(bad->updates, 2);
  EXPECT_EQ(good->updates, 2);
  // One error per throw: one failing component times two frames.
  EXPECT_EQ(Log::Count(LogLevel::Error), 2);
  EXPECT_NE(Log::LastLine(LogLevel::Error).find("boom in bad"), std::string::npos);
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateLeaveTheUpdateList) {
  // Overrides no hook, so it has no need of a place in the update list.
  struct Quiet : Component {};
  for (int i = 0; i < 5; ++i) GameObject::Create("Q")->AddComponent<Quiet>();
  GameObject::Create("R")->AddComponent<Recorder>();
  Frame(2);
  // Six components were made, five Quiet and one Recorder; just the Recorder is still listed.
  EXPECT_EQ(rt->UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, ApplicationQuitReachesEveryLiveComponentOnce) {
  GameObject::Create("A")->AddComponent<Recorder>(&journal, "a");
  GameObject* hidden = GameObject::Create("H");
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>(&journal, "never-woken");
  rt->NotifyQuit();
  // The second call must add nothing, which the count of 1 below confirms.
  rt->NotifyQuit();
  EXPECT_EQ(journal.Count("a.OnApplicationQuit"), 1);
  // A component that never woke gets no quit hook either.
  EXPECT_EQ(journal.Count("never-woken.OnApplicationQuit"), 0);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeOnly) {
  rt->SetTimeScale(0);
  Frame();
  EXPECT_EQ(rt->DeltaTime(), 0.0f);
  EXPECT_NEAR(rt->UnscaledDeltaTime(), 1.0 / 30, 1e-6);
  // Total scaled time stands still as well as the step, while the unscaled clock moves on by 1/30
  // s.
  EXPECT_EQ(rt->Time(), 0.0);
  EXPECT_NEAR(rt->UnscaledTime(), 1.0 / 30, 1e-6);
  rt->SetTimeScale(2);
  Frame();
  EXPECT_NEAR(rt->DeltaTime(), 2.0 / 30, 1e-6);
  // The frame at scale 0 is counted too, so the frame count does not depend on the time scale.
  EXPECT_EQ(rt->FrameCount(), 2u);
}

TEST_F(LifecycleTest, DeferredCallsRunOnTheirFrames) {
  int nextFrame = 0, posted = 0, invoked = 0, hostGone = 0;
  GameObject* o = GameObject::Create("O");
  auto* r = o->AddComponent<Recorder>();
  rt->CallNextFrame([&] { ++nextFrame; });
  // Post is called from another thread. The join makes sure the call is queued before the next
  // Frame and that the thread is done with the captured locals.
  std::thread([&] { rt->Post([&] { ++posted; }); }).join();
  // Due after three frames, but the object is destroyed after one. The five frames that follow run
  // well past the due time, so a call that was still pending would show.
  r->Invoke([&] { ++invoked; }, 0.1f);
  // The same delay given through the runtime, with the host passed as a reference; once that reads
  // empty the call is dropped.
  rt->Invoke([&] { ++hostGone; }, 0.1f, Ref<Component>(r));
  // Neither call may run inside the statement that registers it.
  EXPECT_EQ(nextFrame + posted, 0);
  Frame();
  EXPECT_EQ(nextFrame, 1);
  EXPECT_EQ(posted, 1);
  GameObject::DestroyImmediate(o);
  Frame(5);
  EXPECT_EQ(invoked, 0) << "an invoke dies with its component";
  EXPECT_EQ(hostGone, 0);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, FrameHooksRunInPhaseAndOrderAndMayAddOrRemoveHooks) {
  std::vector<std::string> log;
  // Captured by reference because the id is known only once AddFrameHook has returned; the hook
  // reads it later, during the frame.
  int self = 0;
  rt->AddFrameHook(FramePhase::Render, [&] { log.push_back("render"); });
  // Registered out of order on purpose: Render first, and order 5 before -5. The log shows that
  // phase and then order decide, not registration.
  rt->AddFrameHook(FramePhase::Input, [&] { log.push_back("input late"); }, 5);
  rt->AddFrameHook(FramePhase::Input, [&] { log.push_back("input early"); }, -5);
  // Changes the hook list of its own phase while that phase is running. The new hook waits for the
  // next frame, so "added" is absent from the first log and replaces "once" in the second.
  self = rt->AddFrameHook(FramePhase::BeforeUpdate, [&] {
    log.push_back("once");
    rt->RemoveFrameHook(self);
    rt->AddFrameHook(FramePhase::BeforeUpdate, [&] { log.push_back("added"); });
  });
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"input early", "input late", "once", "render"}));
  log.clear();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"input early", "input late", "added", "render"}));
}

}  // namespace

namespace {

struct AddsOnDestroy : Component {
  // Starts as a non-null marker that is never dereferenced, so a null found later must have come
  // from AddComponent.
  Component* added = reinterpret_cast<Component*>(1);
  void OnDestroy() override { added = Owner().AddComponent<Recorder>(); }
};

TEST_F(LifecycleTest, AddingAComponentToAnObjectBeingDestroyedGivesNull) {
  GameObject* o = GameObject::Create("O");
  auto* c = o->AddComponent<AddsOnDestroy>();
  Component** seen = &c->added;
  Component* result = nullptr;
  // Copies the pointer out during destruction, because the field it reads goes away with the
  // object and cannot be read afterwards.
  struct Watch : Component {
    Component** from = nullptr;
    Component** to = nullptr;
    void OnDestroy() override { *to = *from; }
  };
  // The copy is useful only once the other component's OnDestroy has run; before that it would
  // carry the marker 1 and the null check would fail.
  auto* w = o->AddComponent<Watch>();
  w->from = seen;
  w->to = &result;
  Log::ResetCounts();
  GameObject::DestroyImmediate(o);
  EXPECT_EQ(result, nullptr);
  // The refused AddComponent is reported once in the log as well as by its null result.
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

}  // namespace
