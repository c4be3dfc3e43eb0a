/*
 * Sets up, checks and removes the one object pool that supplies the list's cells. InitPool,
 * IsReady and RemovePool look the object pools up afresh on every call, so no pointer to them is
 * kept between calls. InitPool must have returned true before the list draws cells.
 */
#include "src/screens/saveload/SaveLoadItemPoolSystem.h"

#include "engine/canvas/ScrollCellSource.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/ui/ObjectPoolComponent.h"
#include "src/ui/SaveLoadCellSource.h"

namespace avg {

namespace {

ObjectPoolComponent* Pools() { return GameRegistry::Get<ObjectPoolComponent>(); }

}  // namespace

bool SaveLoadItemPoolSystem::InitPool(engine::GameObject* itemTemplate) const {
  ObjectPoolComponent* pools = Pools();
  if (!pools) {
    Log::Error("[SaveLoadItemPoolSystem] No object pools; the save and load list stays empty");
    return false;
  }
  if (!itemTemplate) {
    Log::Error("[SaveLoadItemPoolSystem] No cell template; the save and load list stays empty");
    return false;
  }
  pools->InitPoolByType(ENUM_POOLTYPE::SaveLoadItem, itemTemplate);
  return true;
}

bool SaveLoadItemPoolSystem::IsReady() const {
  ObjectPoolComponent* pools = Pools();
  return pools && pools->IsRegistered(ENUM_POOLTYPE::SaveLoadItem);
}

// Each call makes a new source without checking IsReady, so the caller tests InitPool's result
// first, as the form's Refresh does.
std::shared_ptr<engine::ScrollCellSource> SaveLoadItemPoolSystem::CellSource() const {
  return std::make_shared<SaveLoadCellSource>();
}

void SaveLoadItemPoolSystem::RemovePool() const {
  if (ObjectPoolComponent* pools = Pools()) pools->RemovePool(ENUM_POOLTYPE::SaveLoadItem);
}

}  // namespace avg
