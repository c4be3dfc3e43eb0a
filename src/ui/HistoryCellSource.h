#pragma once
// The back-log's rows: the pool of history rows.
#include "src/ui/PoolCellSource.h"

namespace avg {

class HistoryCellSource : public PoolCellSource {
 public:
  explicit HistoryCellSource(ObjectPoolComponent* pools = nullptr)
      : PoolCellSource(ENUM_POOLTYPE::HistoryItem, pools) {}
};

}  // namespace avg
