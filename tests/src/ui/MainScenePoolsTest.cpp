// The pools of the main scene as content/ lays it out.
#include "FormsFixture.h"
#include "src/ui/GameObjectPool.h"
#include "src/ui/ObjectPoolComponent.h"

namespace {

using avg::ENUM_POOLTYPE;

// Checks the pools found on the loaded main scene: the five stage pools must be registered with
// their nodes and templates, while the two list pools must not be registered yet. It only queries
// the component and changes nothing in the scene.
class MainScenePoolsTest : public formstest::FormsTest {};

TEST_F(MainScenePoolsTest, TheStagePoolsStandAndTheListPoolsWaitForTheirForms) {
  avg::ObjectPoolComponent* pools = avg::GameEntry::ObjectPool();
  ASSERT_NE(pools, nullptr);
  // Neither name may appear in the log, so a pool reported as broken while the scene came up fails
  // here.
  EXPECT_EQ(log->Count("ObjectPoolComponent"), 0);
  EXPECT_EQ(log->Count("GameObjectPool"), 0);
  // The node names are written out because they cannot be derived from the types: CutIn belongs to
  // "_CutinPool".
  const std::pair<ENUM_POOLTYPE, const char*> stage[] = {{ENUM_POOLTYPE::FadeMask, "_FadeMaskPool"},
                                                         {ENUM_POOLTYPE::SlideMask, "_SlideMaskPool"},
                                                         {ENUM_POOLTYPE::Role, "_RolePool"},
                                                         {ENUM_POOLTYPE::CutIn, "_CutinPool"},
                                                         {ENUM_POOLTYPE::BG, "_BGPool"}};
  for (const auto& [type, node] : stage) {
    SCOPED_TRACE(node);
    avg::GameObjectPool* pool = pools->Pool(type);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->OwnerPtr(), engine::GameObject::FindByPath(std::string("Game/GameObjectPool/") + node));
    ASSERT_NE(pool->Prefab(), nullptr);
    EXPECT_EQ(pool->Prefab()->Name(), "_prefab");
  }
  EXPECT_EQ(pools->FadeMaskPool(), pools->Pool(ENUM_POOLTYPE::FadeMask));
  EXPECT_EQ(pools->SlideMaskPool(), pools->Pool(ENUM_POOLTYPE::SlideMask));
  EXPECT_FALSE(pools->IsRegistered(ENUM_POOLTYPE::SaveLoadItem));
  EXPECT_FALSE(pools->IsRegistered(ENUM_POOLTYPE::HistoryItem));
  // Asking an unregistered pool for an object gives null.
  EXPECT_EQ(pools->GetObject(ENUM_POOLTYPE::HistoryItem), nullptr);
}

}  // namespace
