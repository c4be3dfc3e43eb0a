#pragma once
// The save/load screen's cells: the pool of save slot cells.
#include "src/ui/PoolCellSource.h"

namespace avg {

class SaveLoadCellSource : public PoolCellSource {
 public:
  explicit SaveLoadCellSource(ObjectPoolComponent* pools = nullptr)
      : PoolCellSource(ENUM_POOLTYPE::SaveLoadItem, pools) {}
};

}  // namespace avg
