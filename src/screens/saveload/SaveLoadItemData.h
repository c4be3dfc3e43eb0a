#pragma once
// The data of one cell of the save and load screens.
#include <string>

#include "src/ui/ScrollItemData.h"

namespace avg {

struct SaveLoadItemData : ScrollItemData {
  // Slot index 0 to 99; the cell shows Index + 1, the slot file is named by
  // the index itself.
  int Index = 0;
  std::string IconName;
  // "write_bg" where set; nothing reads it.
  std::string BGName;
  std::string ContentStr;
  // The slot holds no save.
  bool isEmpty = false;
  // 0 save cell, 1 load cell.
  int DataType = 0;
};

}  // namespace avg
