/*
 * Checks the object tree of the runtime: searches, sibling order, activation, reparenting,
 * messages, component lookups, copying, adoption and scene loads. The tests build small trees,
 * change them and read back pointers, flags and order. Recorders write to the fixture's journal
 * which hooks ran, and the log's error count shows which calls were refused. That count is shared,
 * so a test resets it just before the calls it measures.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Recorder;

namespace {

// Root "AVGCanvas" > FrontCanvas > {Cache, Normal, Top > UIMask}, plus a tagged object.
struct Tree {
  GameObject* canvas;
  GameObject* front;
  GameObject* cache;
  GameObject* normal;
  GameObject* top;
  GameObject* mask;
  // Creation order is sibling order, so Cache comes first under FrontCanvas and Top last; the
  // sibling and lookup tests rely on it.
  Tree() {
    canvas = GameObject::Create("AVGCanvas");
    front = GameObject::Create("FrontCanvas", canvas);
    cache = GameObject::Create("Cache", front);
    normal = GameObject::Create("Normal", front);
    top = GameObject::Create("Top", front);
    mask = GameObject::Create("UIMask", top);
    mask->SetTag("frontUI");
  }
};

class HierarchyTest : public CoreTest {};

TEST_F(HierarchyTest, FindsByPathNameAndTag) {
  Tree t;
  struct Case {
    const char* what;
    // The searches run while the table is built, against the same untouched tree.
    GameObject* found;
    GameObject* expected;
  } cases[] = {
      {"absolute path", GameObject::FindByPath("AVGCanvas/FrontCanvas/Top/UIMask"), t.mask},
      {"leading slash", GameObject::FindByPath("/AVGCanvas/FrontCanvas"), t.front},
      {"root only", GameObject::FindByPath("AVGCanvas"), t.canvas},
      {"relative path", t.canvas->Find("FrontCanvas/Top"), t.top},
      {"missing segment", t.canvas->Find("FrontCanvas/Nope/UIMask"), nullptr},
      {"direct child only", t.canvas->FindChild("Top"), nullptr},
      {"depth first by name", t.canvas->FindDeep("UIMask"), t.mask},
      {"bare name anywhere", GameObject::FindAnywhere("Cache"), t.cache},
      {"by tag", GameObject::FindWithTag("frontUI"), t.mask},
      {"unknown tag", GameObject::FindWithTag("nothing"), nullptr},
      {"root by name", GameObject::FindRoot("AVGCanvas"), t.canvas},
  };
  for (auto& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(HierarchyTest, InactiveObjectsAreSkippedByNameAndTagSearchButNotByPath) {
  Tree t;
  // UIMask itself stays active; it is its inactive parent that hides it from the searches.
  t.top->SetActive(false);
  EXPECT_EQ(GameObject::FindAnywhere("UIMask"), nullptr);
  // The second argument lets the search include inactive objects.
  EXPECT_EQ(GameObject::FindAnywhere("UIMask", true), t.mask);
  EXPECT_EQ(GameObject::FindWithTag("frontUI"), nullptr);
  EXPECT_EQ(GameObject::FindByPath("AVGCanvas/FrontCanvas/Top/UIMask"), t.mask);
}

TEST_F(HierarchyTest, SiblingOrderChanges) {
  Tree t;
  auto names = [&] {
    std::string s;
    for (size_t i = 0; i < t.front->ChildCount(); ++i) s += t.front->Child(i)->Name() + " ";
    return s;
  };
  ASSERT_EQ(names(), "Cache Normal Top ");
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* expected;
  } steps[] = {
      {"last", [&] { t.cache->SetAsLastSibling(); }, "Normal Top Cache "},
      {"first", [&] { t.top->SetAsFirstSibling(); }, "Top Normal Cache "},
      {"index 1", [&] { t.cache->SetSiblingIndex(1); }, "Top Cache Normal "},
      {"index past the end clamps", [&] { t.top->SetSiblingIndex(99); }, "Cache Normal Top "},
      {"negative clamps", [&] { t.normal->SetSiblingIndex(-5); }, "Normal Cache Top "},
  };
  // Each step starts from the order the last one left. "index 1" starts from "Top Normal Cache"
  // and puts Cache between the other two.
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(names(), s.expected) << s.what;
  }
  EXPECT_EQ(t.top->SiblingIndex(), 2);
}

TEST_F(HierarchyTest, DeactivatedParentStopsChildUpdates) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent);
  auto* rec = child->AddComponent<Recorder>(&journal, "child");
  Frame();
  EXPECT_EQ(rec->updates, 1);

  parent->SetActive(false);
  // The child's own flag is untouched; the parent alone decides that it is inactive in the
  // hierarchy.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(journal.Count("child.OnDisable"), 1);
  Frame(3);
  // Three frames pass without an update while the parent is off.
  EXPECT_EQ(rec->updates, 1);

  parent->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());
  Frame();
  EXPECT_EQ(rec->updates, 2);
  EXPECT_EQ(journal.Count("child.Start"), 1) << "Start runs once, not on every enable";
}

TEST_F(HierarchyTest, ReparentingMovesActivationAndRejectsCycles) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  // The object takes on its new parent's state at once, without its own flag being changed.
  b->SetParent(hidden);
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_EQ(b->Parent(), hidden);
  EXPECT_EQ(a->ChildCount(), 0u);

  Log::ResetCounts();
  // Neither an object itself nor one of its descendants can become its parent; b is already under
  // hidden. Both calls log an error and change nothing.
  a->SetParent(a);
  hidden->SetParent(b);
  EXPECT_EQ(Log::Count(LogLevel::Error), 2);
  EXPECT_EQ(hidden->Parent(), nullptr);

  // A null parent makes the object a root, and away from the inactive parent it is active again.
  b->SetParent(nullptr);
  EXPECT_TRUE(b->ActiveInHierarchy());
  EXPECT_EQ(GameObject::FindRoot("B"), b);
}

TEST_F(HierarchyTest, HierarchyPathJoinsNamesFromTheRoot) {
  Tree t;
  EXPECT_EQ(t.mask->HierarchyPath('\\'), "AVGCanvas\\FrontCanvas\\Top\\UIMask");
}

struct Cell : Component {
  int returned = 0;
  // Stays at -1 until a message with an index arrives.
  int index = -1;
  void ScrollCellReturn() { ++returned; }
  void ScrollCellIndex(int i) { index = i; }
};

TEST_F(HierarchyTest, SendMessageReachesRegisteredHandlersOnly) {
  // Messages reach a method by the name registered here; a handler with an argument names its type
  // as well.
  Messages::Register<Cell>("ScrollCellReturn", &Cell::ScrollCellReturn);
  Messages::Register<Cell, int>("ScrollCellIndex", &Cell::ScrollCellIndex);
  GameObject* o = GameObject::Create("Cell");
  auto* cell = o->AddComponent<Cell>();
  // A component without handlers on the same object must not disturb delivery, and a message
  // nobody registered is simply ignored.
  o->AddComponent<Recorder>();
  o->SendMessage("ScrollCellReturn");
  o->SendMessage("ScrollCellIndex", 7);
  o->SendMessage("NobodyListens");
  EXPECT_EQ(cell->returned, 1);
  EXPECT_EQ(cell->index, 7);
}

TEST_F(HierarchyTest, ComponentLookups) {
  Tree t;
  auto* inMask = t.mask->AddComponent<Recorder>();
  auto* inCache = t.cache->AddComponent<Recorder>();
  t.cache->SetActive(false);
  // Cache comes before Top, so a search that includes inactive objects meets its recorder first.
  // Without them the one in UIMask is found.
  EXPECT_EQ(t.canvas->GetComponentInChildren<Recorder>(), inMask);
  EXPECT_EQ(t.canvas->GetComponentInChildren<Recorder>(true), inCache);
  EXPECT_EQ(t.canvas->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(t.canvas->GetComponentsInChildren<Recorder>(true).size(), 2u);
  // The search upward starts at the object itself. Top has no recorder on itself or above, and the
  // one in its child does not count.
  EXPECT_EQ(t.mask->GetComponentInParent<Recorder>(), inMask);
  EXPECT_EQ(t.top->GetComponentInParent<Recorder>(), nullptr);
  ComponentRegistry::Register<Recorder>("Recorder");
  EXPECT_EQ(t.mask->GetComponentByName("Recorder"), inMask);
  EXPECT_NE(t.top->AddComponentByName("Recorder"), nullptr);
  Log::ResetCounts();
  // An unknown class name gives null and logs one error.
  EXPECT_EQ(t.top->AddComponentByName("NoSuchClass"), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

struct Pointer : Component {
  Ref<GameObject> target;
  Ref<GameObject> outside;
  // Runs on the copy with a map from the originals to their copies. A target inside the copied
  // tree becomes its copy; one outside comes back unchanged.
  void OnCloned(const CloneMap& map) override {
    target = map.Map(target);
    outside = map.Map(outside);
  }
};

TEST_F(HierarchyTest, InstantiateCopiesTreeAndRepointsInnerReferences) {
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  // A detached object is owned by the returned pointer and is not part of a scene, so its hooks do
  // not run.
  auto proto = GameObject::CreateDetached("Proto");
  auto* protoRec = proto->AddComponent<Recorder>(&journal, "proto");
  GameObject* protoChild = GameObject::Create("Child", proto.get());
  auto* childRec = protoChild->AddComponent<Recorder>(&journal, "protochild");
  (void)childRec;
  GameObject* live = GameObject::Create("Live");
  GameObject* inner = GameObject::Create("Inner", live);
  auto* p = live->AddComponent<Pointer>();
  p->target = inner;
  p->outside = elsewhere;

  GameObject* a = GameObject::Instantiate(*live);
  GameObject* b = GameObject::Instantiate(*live);
  auto* pa = a->GetComponent<Pointer>();
  auto* pb = b->GetComponent<Pointer>();
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->target.Get(), a->FindChild("Inner"));
  EXPECT_EQ(pb->target.Get(), b->FindChild("Inner"));
  // Each copy points at its own Inner, neither at the other's nor at the original's.
  EXPECT_NE(pa->target.Get(), pb->target.Get());
  EXPECT_EQ(pa->outside.Get(), elsewhere) << "references outside the copied tree stay as they are";

  // A detached prototype never wakes; its copies do.
  EXPECT_EQ(journal.Count("proto.Awake"), 0);
  EXPECT_FALSE(protoChild->ActiveInHierarchy());
  GameObject* copy = GameObject::Instantiate(*proto);
  // The copy carries the prototype's tag, so this one call comes from the copy.
  EXPECT_EQ(journal.Count("proto.Awake"), 1);
  EXPECT_EQ(journal.Count("protochild.Awake"), 1);
  EXPECT_NE(copy->GetComponent<Recorder>(), protoRec);
  ASSERT_NE(copy->FindChild("Child"), nullptr);
  EXPECT_TRUE(copy->FindChild("Child")->ActiveInHierarchy());
}

TEST_F(HierarchyTest, KeptObjectsSurviveSceneLoads) {
  // The builder runs when the scene is loaded, not when it is registered.
  rt->RegisterScene("Next", [](Scene&) { GameObject::Create("FromNext"); });
  GameObject* kept = GameObject::Create("Game");
  kept->DontDestroyOnLoad();
  GameObject* dropped = GameObject::Create("Dropped");
  // A Ref turns false once its object is destroyed, where a raw pointer would dangle, so the
  // object's fate can be tested after the load.
  Ref<GameObject> keptRef(kept), droppedRef(dropped);
  ASSERT_NE(rt->LoadScene("Next"), nullptr);
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(droppedRef);
  EXPECT_EQ(rt->ActiveScene().Name(), "Next");
  EXPECT_NE(GameObject::FindRoot("FromNext"), nullptr);
  Log::ResetCounts();
  // An unregistered name gives null and logs one error.
  EXPECT_EQ(rt->LoadScene("Unknown"), nullptr);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(HierarchyTest, AsyncSceneLoadCompletesOnALaterFrame) {
  rt->RegisterScene("Main", [](Scene&) { GameObject::Create("Root"); });
  auto op = rt->LoadSceneAsync("Main");
  // The call only queues the load; the scene's objects appear when the next frame runs.
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(GameObject::FindRoot("Root"), nullptr);
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Ok());
  EXPECT_NE(GameObject::FindRoot("Root"), nullptr);
}

}  // namespace

namespace {

struct NotCopyable : Component {
  NotCopyable() = default;
  // Without a copy constructor this component can't be cloned, so adoption has to move the
  // existing object into the scene.
  NotCopyable(const NotCopyable&) = delete;
  std::unique_ptr<int> state = std::make_unique<int>(7);
};

TEST_F(HierarchyTest, AdoptedPrototypeWakesInPlaceAndKeepsUncopyableComponents) {
  auto proto = GameObject::CreateDetached("Game");
  proto->AddComponent<NotCopyable>();
  GameObject* child = GameObject::Create("GameComponents", proto.get());
  child->AddComponent<Recorder>(&journal, "child");
  EXPECT_EQ(journal.Count("child.Awake"), 0);
  // Ownership passes from the prototype pointer to the scene. The objects stay where they are, so
  // the child pointer taken earlier is still valid and its recorder wakes now.
  GameObject* placed = GameObject::Adopt(std::move(proto));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(GameObject::FindRoot("Game"), placed);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_EQ(journal.Count("child.Awake"), 1);
  ASSERT_NE(placed->GetComponent<NotCopyable>(), nullptr);
  // The value survives because it is the same component, not a new one.
  EXPECT_EQ(*placed->GetComponent<NotCopyable>()->state, 7);
  Log::ResetCounts();
  // Adopting null gives null back.
  EXPECT_EQ(GameObject::Adopt(nullptr), nullptr);
}

}  // namespace
