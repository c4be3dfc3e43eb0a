#pragma once
// The summary of one save slot, kept in the main data so the save and load
// screens list the slots without opening their files.
#include <string>
#include <string_view>

namespace avg {

class GameSaveData;

class GameSaveShowData {
 public:
  // "{year}/{month}/{day} {hour}:{minute}" when the slot was written
  // (no leading zeros but the minute's: "2019/3/7 9:05").
  std::string Date;
  // The saved node's script name.
  std::string ChapterName;
  int Index = 0;
  // The saved line with the player's name filled in.
  std::string ShowText;
  // The slot file's base name: the slot index in decimal.
  std::string FileName;

  // Fills the summary from a written record: its script as the chapter, its
  // file name, and for a talk node with its line the line's text with every
  // "#Name[1]" replaced by `roleName` (empty otherwise). Date and Index are
  // the main data's to stamp.
  void ConvertData(const GameSaveData& data, std::string_view roleName);
};

}  // namespace avg
