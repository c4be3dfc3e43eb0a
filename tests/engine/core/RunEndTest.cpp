// What a runtime leaves behind when it ends: handles that read empty, a
// trimmed handle table and the end-of-run resets of the other engine parts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::HandleTable;
using engine::Ref;
using engine::Runtime;

struct Probe : engine::Component {};

// Filled by the reset registered below.
struct EndSeen {
  int calls = 0;
  Runtime* ended = nullptr;
  // Starts as a non-null marker, so the null expected later must have been written by the reset.
  Runtime* currentDuringReset = reinterpret_cast<Runtime*>(1);
};
// A local static is built on first use, so the reset can reach it whatever the order in which
// globals are set up.
EndSeen& Seen() {
  static EndSeen seen;
  return seen;
}
// Registered once while globals are set up, and then run for every runtime that ends in this
// process, other tests' included. That is why the counts are compared with an earlier value and
// not with a fixed number.
const bool kRegistered = Runtime::AtEndOfEveryRun([](Runtime& ended) {
  Seen().calls++;
  Seen().ended = &ended;
  Seen().currentDuringReset = Runtime::Current();
});

TEST(RunEnd, RefsHeldPastTheRuntimeReadEmpty) {
  Ref<GameObject> object;
  Ref<Probe> component;
  {
    Runtime rt;
    GameObject* o = GameObject::Create("kept");
    // Being kept across scene loads does not keep an object past the runtime.
    o->DontDestroyOnLoad();
    object = o;
    component = o->AddComponent<Probe>();
    ASSERT_TRUE(object);
    ASSERT_TRUE(component);
  }
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST(RunEnd, TheTableStartsOverAndOldHandlesNeverMatchNewObjects) {
  // Trimming needs a table without live owners; an identity left by another test would make the
  // slot checks below meaningless.
  ASSERT_EQ(HandleTable::LiveCount(), 0u) << "this test needs a process with no live identities";
  Ref<GameObject> old;
  std::uint32_t oldSlot = 0;
  {
    Runtime rt;
    GameObject* o = GameObject::Create("first");
    old = o;
    oldSlot = o->HandleSlot();
    for (int i = 0; i < 8; ++i) GameObject::Create("filler");
  }
  EXPECT_EQ(HandleTable::LiveCount(), 0u);
  Runtime rt;
  std::vector<GameObject*> made;
  // The first run made nine objects, so sixteen are enough to come past its slots if numbering
  // starts over.
  for (int i = 0; i < 16; ++i) made.push_back(GameObject::Create("second"));
  bool slotReused = false;
  for (GameObject* o : made) slotReused = slotReused || o->HandleSlot() == oldSlot;
  EXPECT_TRUE(slotReused) << "the trimmed table hands out its first slots again";
  // The slot number is the same again, yet the old reference stays empty, so a match must depend
  // on more than the slot.
  EXPECT_FALSE(old) << "a handle of the first run matches nothing of the second";
  for (GameObject* o : made) EXPECT_NE(old.Get(), o);
}

TEST(RunEnd, AnIdentityThatOutlivesTheRuntimeKeepsItsSlot) {
  struct Loose : engine::Identity {};
  // Owned by the test and not by a runtime, so it lives through the runtime's whole life and end.
  auto loose = std::make_unique<Loose>();
  Ref<engine::Identity> ref(loose.get());
  { Runtime rt; }
  EXPECT_TRUE(ref) << "nothing is trimmed while an owner is alive";
  loose.reset();
  EXPECT_FALSE(ref);
}

TEST(RunEnd, EveryEndRunsTheRegisteredResetsWithTheRuntimeGone) {
  ASSERT_TRUE(kRegistered);
  const int before = Seen().calls;
  Runtime* address = nullptr;
  {
    Runtime rt;
    // Kept only to be compared after the runtime is gone; it is never dereferenced.
    address = &rt;
    EXPECT_EQ(Seen().calls, before) << "resets run at the end, not the start";
  }
  EXPECT_EQ(Seen().calls, before + 1);
  EXPECT_EQ(Seen().ended, address);
  EXPECT_EQ(Seen().currentDuringReset, nullptr);
  { Runtime again; }
  EXPECT_EQ(Seen().calls, before + 2);
}

TEST(RunEnd, ANewRuntimeCanFollowAtOnce) {
  { Runtime rt; }
  EXPECT_EQ(Runtime::Current(), nullptr);
  Runtime next;
  EXPECT_EQ(Runtime::Current(), &next);
  EXPECT_EQ(next.FrameCount(), 0u);
}

}  // namespace
}  // namespace coretest
