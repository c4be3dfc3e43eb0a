/*
 * Forwards a scroll view's cell requests and returns to the pool of one type, resolving the pool
 * component anew on each call.
 */
#include "src/ui/PoolCellSource.h"

#include "src/core/GameRegistry.h"

namespace avg {

ObjectPoolComponent* PoolCellSource::Pools() const {
  if (ObjectPoolComponent* p = pools_.Get()) return p;
  return GameRegistry::Get<ObjectPoolComponent>();
}

engine::GameObject* PoolCellSource::GetObject() {
  ObjectPoolComponent* pools = Pools();
  engine::GameObject* cell = pools ? pools->GetObject(type_) : nullptr;
  // A parked cell may come back with another scale.
  if (cell) cell->SetLocalScale({1, 1, 1});
  return cell;
}

void PoolCellSource::ReturnObject(engine::GameObject* go) {
  if (!go) return;
  if (ObjectPoolComponent* pools = Pools()) pools->RemoveObject(type_, go);
}

}  // namespace avg
