#pragma once
// One chapter entry of the save and load screens: the chapter name shown on
// the second line of a filled cell and the key of its icon.
#include <string>

namespace avg {

struct SaveLoadShowData {
  std::string ItemName;
  std::string ItemIconId;
};

}  // namespace avg
