#pragma once
// The summary of one save slot, kept in the main data so the save and load
// screens list the slots without opening their files.
#include <string>

namespace avg {

class GameSaveShowData {
 public:
  std::string Date;
  std::string ChapterName;
  int Index = 0;
  std::string ShowText;
  // The slot file's base name: the slot index in decimal.
  std::string FileName;
};

}  // namespace avg
