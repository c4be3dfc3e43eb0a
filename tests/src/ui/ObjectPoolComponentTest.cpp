// Display-object pools over a scene built here: the root with
// "GameComponents" (the component) and "GameObjectPool" with the pool nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/ui/GameObjectPool.h"
#include "src/ui/ObjectPoolComponent.h"
#include "support/TestSupport.h"

using avg::ENUM_POOLTYPE;
using avg::GameObjectPool;
using avg::ObjectPoolComponent;
using engine::GameObject;

namespace {

// Counts the objects it was handed, with the page data they came with.
struct Seen : avg::BaseDataModel {
  int value = 0;
};

class PoolTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  GameObject* root = nullptr;
  GameObject* pools = nullptr;
  ObjectPoolComponent* component = nullptr;

  // The scene as the main scene lays it out; `withPoolRoot` false leaves
  // "GameObjectPool" out, `withRolePrefab` false the "_prefab" of the Role pool.
  void Build(bool withPoolRoot = true, bool withRolePrefab = true) {
    root = GameObject::Create("Game");
    root->SetActive(false);  // wake the component once the whole tree stands
    GameObject* comps = GameObject::Create("GameComponents", root);
    if (withPoolRoot) {
      pools = GameObject::Create("GameObjectPool", root);
      for (const char* name : {"_FadeMaskPool", "_SlideMaskPool", "_RolePool", "_CutinPool", "_BGPool"}) {
        GameObject* node = GameObject::Create(name, pools);
        if (std::string(name) == "_RolePool" && !withRolePrefab) continue;
        GameObject* prefab = GameObject::Create("_prefab", node);
        prefab->SetTag(name);  // tells the copies apart
      }
      GameObject::Create("SaveLoadItemPool", pools);
      GameObject::Create("HistoryItemPool", pools);
    }
    component = comps->AddComponent<ObjectPoolComponent>();
    root->SetActive(true);
  }
  GameObject* Node(const char* name) const { return pools->FindChild(name); }
  static int CacheNodes(GameObject* node) {
    int n = 0;
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
      n += node->Child(i)->Name() == "cache" && !node->Child(i)->DestroyRequested();
    return n;
  }
  // A list item template, as a form holds one.
  GameObject* ItemTemplate(const char* name) {
    GameObject* t = GameObject::Create(name, root);
    t->SetTag(name);
    return t;
  }
};

TEST_F(PoolTest, StagePoolsAreRegisteredAtWakeAndHandOutCopiesOfTheirTemplates) {
  Build();
  for (ENUM_POOLTYPE t : {ENUM_POOLTYPE::FadeMask, ENUM_POOLTYPE::SlideMask, ENUM_POOLTYPE::Role,
                          ENUM_POOLTYPE::CutIn, ENUM_POOLTYPE::BG}) {
    SCOPED_TRACE(avg::PoolTypeName(t));
    ASSERT_TRUE(component->IsRegistered(t));
    GameObject* o = component->GetObject(t);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Tag(), std::string("_") + (t == ENUM_POOLTYPE::CutIn ? "Cutin" : avg::PoolTypeName(t)) + "Pool");
    EXPECT_EQ(o->Parent(), component->Pool(t)->OwnerPtr());
    EXPECT_EQ(CacheNodes(component->Pool(t)->OwnerPtr()), 1);
  }
  EXPECT_EQ(component->FadeMaskPool(), Node("_FadeMaskPool")->GetComponent<GameObjectPool>());
  EXPECT_EQ(component->SlideMaskPool(), Node("_SlideMaskPool")->GetComponent<GameObjectPool>());
  // The list pools wait for their forms.
  EXPECT_FALSE(component->IsRegistered(ENUM_POOLTYPE::SaveLoadItem));
  EXPECT_FALSE(component->IsRegistered(ENUM_POOLTYPE::HistoryItem));
}

TEST_F(PoolTest, ReturnedObjectsAreHiddenAndHandedOutLastInFirstOut) {
  Build();
  GameObject* a = component->GetObject(ENUM_POOLTYPE::Role);
  GameObject* b = component->GetObject(ENUM_POOLTYPE::Role);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);  // an empty pool makes a new copy per request
  GameObjectPool* pool = component->Pool(ENUM_POOLTYPE::Role);
  EXPECT_EQ(pool->ParkedCount(), 0u);

  component->RemoveObject(ENUM_POOLTYPE::Role, a);
  component->RemoveObject(ENUM_POOLTYPE::Role, b);
  EXPECT_EQ(pool->ParkedCount(), 2u);
  EXPECT_TRUE(b->ActiveSelf());             // its own flag is kept...
  EXPECT_FALSE(b->ActiveInHierarchy());     // ...but the cache node hides it
  EXPECT_EQ(b->Parent(), pool->Cache());

  EXPECT_EQ(component->GetObject(ENUM_POOLTYPE::Role), b);  // the one returned last
  EXPECT_TRUE(b->ActiveInHierarchy());
  EXPECT_EQ(b->Parent(), pool->OwnerPtr());
  EXPECT_EQ(component->GetObject(ENUM_POOLTYPE::Role), a);
  EXPECT_EQ(pool->ParkedCount(), 0u);
  GameObject* c = component->GetObject(ENUM_POOLTYPE::Role);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST_F(PoolTest, ReturningAnObjectTwiceParksItOnce) {
  Build();
  testsupport::LogCapture log;
  GameObject* a = component->GetObject(ENUM_POOLTYPE::BG);
  component->RemoveObject(ENUM_POOLTYPE::BG, a);
  component->RemoveObject(ENUM_POOLTYPE::BG, a);
  EXPECT_EQ(component->Pool(ENUM_POOLTYPE::BG)->ParkedCount(), 1u);
  EXPECT_EQ(log.Count("parked already"), 1);
  EXPECT_EQ(component->GetObject(ENUM_POOLTYPE::BG), a);
  EXPECT_NE(component->GetObject(ENUM_POOLTYPE::BG), a);  // not handed out twice
}

TEST_F(PoolTest, TheInitHandlerSeesEveryObjectAndItsPageData) {
  Build();
  GameObjectPool* pool = component->Pool(ENUM_POOLTYPE::CutIn);
  std::vector<std::pair<GameObject*, int>> seen;
  pool->InitPool([&](GameObject* o, const avg::BaseDataModel* m) {
    seen.emplace_back(o, m ? static_cast<const Seen*>(m)->value : -1);
  });
  Seen data;
  data.value = 7;
  GameObject* a = pool->GetObj(&data);
  pool->RemoveObj(a);
  EXPECT_EQ(pool->GetObj(), a);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(a, 7));
  EXPECT_EQ(seen[1], std::make_pair(a, -1));
}

TEST_F(PoolTest, ListPoolsLiveFromSetUpToRemoval) {
  Build();
  GameObject* item = ItemTemplate("item");
  EXPECT_EQ(component->GetObject(ENUM_POOLTYPE::SaveLoadItem), nullptr);  // not set up yet
  component->InitPoolByType(ENUM_POOLTYPE::SaveLoadItem, item);
  ASSERT_TRUE(component->IsRegistered(ENUM_POOLTYPE::SaveLoadItem));
  EXPECT_EQ(component->Pool(ENUM_POOLTYPE::SaveLoadItem), Node("SaveLoadItemPool")->GetComponent<GameObjectPool>());
  GameObject* a = component->GetObject(ENUM_POOLTYPE::SaveLoadItem);
  GameObject* b = component->GetObject(ENUM_POOLTYPE::SaveLoadItem);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Tag(), "item");
  engine::Ref<GameObject> parked(b);
  component->RemoveObject(ENUM_POOLTYPE::SaveLoadItem, b);

  component->RemovePool(ENUM_POOLTYPE::SaveLoadItem);
  EXPECT_FALSE(component->IsRegistered(ENUM_POOLTYPE::SaveLoadItem));
  EXPECT_EQ(component->GetObject(ENUM_POOLTYPE::SaveLoadItem), nullptr);
  GameObject* list = GameObject::Create("List", root);
  a->SetParent(list);
  component->RemoveObject(ENUM_POOLTYPE::SaveLoadItem, a);  // unregistered: stays where it is
  EXPECT_EQ(a->Parent(), list);
  component->RemovePool(ENUM_POOLTYPE::SaveLoadItem);  // again: nothing
  rt->RunFrames(1);
  EXPECT_FALSE(parked);       // the parked one went with the pool
  EXPECT_EQ(a->Parent(), list);  // the handed-out one did not
  EXPECT_EQ(CacheNodes(Node("SaveLoadItemPool")), 0);
}

// The save/load screen sets its pool up at every refresh: that must not pile
// hidden objects up under the pool node, whatever the template.
TEST_F(PoolTest, SettingAListPoolUpAgainLeavesNoOrphans) {
  Build();
  GameObject* item = ItemTemplate("item");
  GameObject* other = ItemTemplate("other");
  GameObject* node = Node("SaveLoadItemPool");
  struct Refresh {
    GameObject* prefab;
    const char* tag;
  };
  const Refresh refreshes[] = {{item, "item"}, {item, "item"}, {other, "other"}, {item, "item"}};
  GameObject* shown = nullptr;  // one cell stays handed out throughout
  for (const Refresh& r : refreshes) {
    SCOPED_TRACE(r.tag);
    std::vector<engine::Ref<GameObject>> parked;
    if (component->IsRegistered(ENUM_POOLTYPE::SaveLoadItem)) {
      for (int i = 0; i < 5; ++i) {
        GameObject* c = component->GetObject(ENUM_POOLTYPE::SaveLoadItem);
        parked.emplace_back(c);
      }
      for (auto& c : parked) component->RemoveObject(ENUM_POOLTYPE::SaveLoadItem, c.Get());
      EXPECT_EQ(component->Pool(ENUM_POOLTYPE::SaveLoadItem)->ParkedCount(), 5u);
    }
    component->InitPoolByType(ENUM_POOLTYPE::SaveLoadItem, r.prefab);
    EXPECT_EQ(CacheNodes(node), 1);
    EXPECT_EQ(component->Pool(ENUM_POOLTYPE::SaveLoadItem)->ParkedCount(), 0u);
    GameObject* fresh = component->GetObject(ENUM_POOLTYPE::SaveLoadItem);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Tag(), r.tag);  // a copy of the template of this set-up
    if (!shown) {
      shown = fresh;
    } else {
      component->RemoveObject(ENUM_POOLTYPE::SaveLoadItem, fresh);
    }
    rt->RunFrames(1);
    for (auto& c : parked) EXPECT_FALSE(c);  // the earlier set-up's parked objects are gone
  }
  EXPECT_FALSE(shown->DestroyRequested());  // handed out: not touched
  EXPECT_EQ(node->ChildCount(), 2u);  // the cache node and the cell handed out
}

TEST_F(PoolTest, DisposingKeepsHandedOutObjectsAndTheNextSetUpStartsEmpty) {
  Build();
  GameObjectPool* pool = component->Pool(ENUM_POOLTYPE::FadeMask);
  GameObject* out = pool->GetObj();
  GameObject* in = pool->GetObj();
  pool->RemoveObj(in);
  engine::Ref<GameObject> inRef(in);
  pool->DisposePool();
  EXPECT_EQ(pool->ParkedCount(), 0u);
  EXPECT_EQ(pool->Cache(), nullptr);
  rt->RunFrames(1);
  EXPECT_FALSE(inRef);
  EXPECT_FALSE(out->DestroyRequested());
  // Returning to a disposed pool makes a new cache node for it.
  pool->RemoveObj(out);
  EXPECT_EQ(pool->ParkedCount(), 1u);
  EXPECT_EQ(CacheNodes(pool->OwnerPtr()), 1);
  EXPECT_EQ(pool->GetObj(), out);
}

TEST_F(PoolTest, AParkedObjectDestroyedElsewhereIsNotHandedOut) {
  Build();
  GameObjectPool* pool = component->Pool(ENUM_POOLTYPE::BG);
  GameObject* a = pool->GetObj();
  pool->RemoveObj(a);
  GameObject::Destroy(a);
  rt->RunFrames(1);
  GameObject* b = pool->GetObj();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pool->ParkedCount(), 0u);
}

TEST_F(PoolTest, ABrokenSceneIsLoggedAndGivesNoObjects) {
  {
    testsupport::LogCapture log;
    Build(/*withPoolRoot=*/false);
    EXPECT_EQ(log.Count("no \"GameObjectPool\""), 1);
    for (int t = 0; t <= 6; ++t) EXPECT_EQ(component->GetObject(static_cast<ENUM_POOLTYPE>(t)), nullptr);
    component->InitPoolByType(ENUM_POOLTYPE::HistoryItem, root);
    EXPECT_FALSE(component->IsRegistered(ENUM_POOLTYPE::HistoryItem));
  }
  rt.reset();
  rt = std::make_unique<engine::Runtime>();
  testsupport::LogCapture log;
  Build(/*withPoolRoot=*/true, /*withRolePrefab=*/false);
  EXPECT_EQ(log.Count("_RolePool: no \"_prefab\""), 1);
  EXPECT_EQ(component->GetObject(ENUM_POOLTYPE::Role), nullptr);
  EXPECT_NE(component->GetObject(ENUM_POOLTYPE::BG), nullptr);
}

}  // namespace
