#pragma once
// A choice the player made, as a selection node keeps it.
#include <cstdint>
#include <string>
#include <vector>

namespace avg {

struct SelectionSaveData {
  std::vector<std::string> SelectionTextArr;  // the answers as shown
  std::int32_t SelIndex = 0;                  // the answer picked, from 0
  std::int32_t Index = 0;                     // the choice command's sequence number
};

}  // namespace avg
