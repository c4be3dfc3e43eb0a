// The generic component pool and the registry of plain objects by id.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/ui/CObjectPool.h"
#include "src/ui/ObjectPool.h"

using avg::CObjectPool;
using avg::ObjectPool;
using engine::GameObject;

namespace {

// Checks two separate stores: ObjectPool, which parks and reuses copies of a component's object,
// and CObjectPool, which keeps shared objects under integer ids. Marker is the pooled component,
// and its counter shows whether a copy keeps its state between uses. Both stores are reached
// through static calls, so each test starts its own runtime and the last one checks that a new
// runtime begins afresh.
class Marker : public engine::Component {
 public:
  int uses = 0;
};

class ComponentPoolTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  Marker* prefab = nullptr;
  ComponentPoolTest() {
    GameObject* t = GameObject::Create("bullet");
    prefab = t->AddComponent<Marker>();
  }
};

TEST_F(ComponentPoolTest, WithoutAPoolEverySpawnIsANewCopyAndRecyclingDestroysIt) {
  Marker* a = ObjectPool::Spawn(prefab);
  Marker* b = ObjectPool::Spawn(prefab, {1, 2, 3});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(a, prefab);
  EXPECT_EQ(b->Owner().Position(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(ObjectPool::Count(prefab), 0);
  // The Ref follows the game object and not the component, so it shows that recycling destroys the
  // whole copy, one frame later.
  engine::Ref<GameObject> gone(a->OwnerPtr());
  ObjectPool::Recycle(a);
  rt->RunFrames(1);
  EXPECT_FALSE(gone);
}

TEST_F(ComponentPoolTest, APooledCopyIsParkedHiddenAndSpawnedAgain) {
  ObjectPool::CreatePool(prefab);
  ObjectPool::CreatePool(prefab);  // once is enough
  Marker* a = ObjectPool::Spawn(prefab);
  a->uses = 5;
  ObjectPool::Recycle(a);
  EXPECT_EQ(ObjectPool::Count(prefab), 1);
  // Parked copies are inactive and sit under this host, which is looked up by its exact name.
  GameObject* host = GameObject::FindAnywhere("_COmbraObjectPool", true);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(a->Owner().Parent(), host);
  EXPECT_FALSE(a->Owner().ActiveSelf());

  Marker* again = ObjectPool::Spawn(prefab, {4, 5, 0});
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->uses, 5);  // its state is kept
  EXPECT_TRUE(again->Owner().ActiveSelf());
  // Spawning takes the copy off the host and leaves it without a parent.
  EXPECT_EQ(again->Owner().Parent(), nullptr);
  EXPECT_EQ(again->Owner().LocalPosition(), engine::Vec3(4, 5, 0));
  EXPECT_EQ(ObjectPool::Count(prefab), 0);

  // Cleared: the copy handed out is no longer known, so recycling destroys it.
  ObjectPool::Clear();
  engine::Ref<GameObject> copy(again->OwnerPtr());
  ObjectPool::Recycle(again);
  rt->RunFrames(1);
  EXPECT_FALSE(copy);
}

TEST(CObjectPoolTest, IdsStartAtAHundredInEveryRun) {
  // The second run repeats the first in a new runtime, so ids must start at 100 again, and the
  // entry left under id 1 would fail the empty check if it survived.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    engine::Runtime rt;
    EXPECT_EQ(CObjectPool::GetObjectId(), 100);
    EXPECT_EQ(CObjectPool::GetObjectId(), 101);
    int id = 0;
    // Two ids were taken above, 100 and 101, so the new object gets 102, written back through id.
    auto s = CObjectPool::CreateObject<std::string>(id);
    EXPECT_EQ(id, 102);
    EXPECT_EQ(CObjectPool::Objects().at(102), s);
    // Replaces the string under 102 with an int. The string lives on through s, and the reader has
    // to know the stored type to cast it back.
    CObjectPool::SetObject(102, std::make_shared<int>(7));
    EXPECT_EQ(*std::static_pointer_cast<int>(CObjectPool::Objects().at(102)), 7);
    CObjectPool::RemoveObject(102);
    CObjectPool::RemoveObject(555);  // absent: nothing
    EXPECT_TRUE(CObjectPool::Objects().empty());
    CObjectPool::SetObject(1, s);  // left for the end of the run to clear
  }
}

}  // namespace
