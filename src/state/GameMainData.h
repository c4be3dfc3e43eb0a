#pragma once
// The main data: what the game keeps across plays and across save slots,
// stored whole as "maindata.bytes".
//
// The file is an int32 section count and then named sections. The writer
// always writes the eight sections in a fixed order; the reader takes them
// in any order. A section's content carries no length, so a name the reader
// does not know cannot be skipped: such a file is refused as damaged, as is
// a summary section that does not hold exactly one entry per slot, and
// bytes left over after the last section.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/assets/GameSystemDefine.h"
#include "src/state/GameDataBinary.h"
#include "src/state/GameMenuSetting.h"
#include "src/state/GameSaveShowData.h"

namespace avg {

class GameMainData : public IDataSaveAndLoad {
 public:
  // The section names in writing order.
  static constexpr std::array<const char*, 8> m_WriteDataArrayList = {
      "m_TextReadDic", "m_TextStateDic", "SaveDataNameList", "GameSelection",
      "Flag",          "SettingData",    "PlayerName",       "UnlockData"};
  // Written in place of an empty show text (and read back as empty).
  static constexpr const char* kEmptyShowText = "ShowText";

  // Function key ("{script}_{function}") to the highest talk index shown
  // while the function is not yet marked read.
  std::map<std::string, std::int32_t> TextReadDic;
  // Function key to true once the function has run to its end.
  std::map<std::string, bool> TextStateDic;
  // The main flags shared with the story scripts.
  std::map<std::string, int> FlagDic;
  // Slot summaries by slot index; none for an empty slot.
  std::array<std::optional<GameSaveShowData>, GameSystemDefine::SAVEDATA_COUNT> SaveDataNameList;
  // Choice keys of the answers already chosen.
  std::vector<std::string> SelectionStateList;
  // None until read from the file or copied from the defaults.
  std::optional<GameMenuSetting> SettingData;
  std::string PlayerName;
  std::vector<std::uint32_t> UnlockMovieList;
  std::vector<std::uint32_t> UnlockBgmList;
  std::vector<std::uint32_t> UnlockCgList;
  std::vector<std::uint32_t> UnlockDicList;
  std::vector<std::uint32_t> UnlockDicNewList;

  // Throws GameDataReadError at the first damaged byte; read into a fresh
  // record and adopt it only when the read completed.
  void Read(GameDataReader& reader) override;
  void Write(GameDataWriter& writer) const override;
  std::string FileName() const override { return "maindata"; }

 private:
  // The size of the last file written: the record is written again and
  // again at about that size, so the next write reserves it at once.
  mutable std::size_t m_lastWriteSize = 0;

};

}  // namespace avg
