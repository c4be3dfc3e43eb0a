#pragma once
// The page data of the save and load form.
#include <vector>

#include "src/screens/saveload/SaveLoadItemData.h"

namespace avg {

struct SaveLoadViewModel {
  // Never filled: the cells build their records one at a time.
  std::vector<SaveLoadItemData> DataList;
  // 0 save screen, 1 load screen.
  int ViewType = 0;
  // The number of cells.
  int MaxDataCount = 0;
};

}  // namespace avg
