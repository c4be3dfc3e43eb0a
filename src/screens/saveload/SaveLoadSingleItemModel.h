#pragma once
// What one cell of the save and load list stands for: the list entry it
// was last given and the record it shows for it.
#include <optional>

#include "src/screens/saveload/SaveLoadItemData.h"

namespace avg {

struct SaveLoadSingleItemModel {
  // The list entry (cell index) the list gave last; -1 before it gave one.
  int Index = -1;
  // The record shown; none until one came. A load entry whose slot has no
  // save brings none, so the cell keeps the record it had.
  std::optional<SaveLoadItemData> ItemData;
};

}  // namespace avg
