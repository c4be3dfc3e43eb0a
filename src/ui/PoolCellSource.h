#pragma once
// A recycling scroll view's cell source over one display-object pool: cells
// come from the pool of its type and go back to it. The form installing it
// sets that pool up with its item template first.
#include "engine/canvas/ScrollCellSource.h"
#include "src/ui/ObjectPoolComponent.h"

namespace avg {

class PoolCellSource : public engine::ScrollCellSource {
 public:
  // `pools` null: the running game's (from the registry) at each call.
  explicit PoolCellSource(ENUM_POOLTYPE type, ObjectPoolComponent* pools = nullptr)
      : type_(type), pools_(pools) {}

  // A cell of the pool, at scale (1, 1, 1); null when the pool is not set up.
  engine::GameObject* GetObject() override;
  // Parks the cell in the pool (hidden until handed out again). The view has
  // sent it "ScrollCellReturn" already, so it is not sent twice.
  void ReturnObject(engine::GameObject* go) override;

  ENUM_POOLTYPE PoolType() const { return type_; }

 private:
  ObjectPoolComponent* Pools() const;
  ENUM_POOLTYPE type_;
  engine::Ref<ObjectPoolComponent> pools_;
};

}  // namespace avg
