#pragma once
// A flag system with its own save-flag map and the flag name lists of the
// flag table. The story's flags live in the active save record (the game
// data module); this class stands beside it: the system manager's getter for
// it stays empty and nothing in the program builds one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/assets/tables/S_GameFlag_DB.h"
#include "src/assets/tables/T_DB.h"
#include "src/core/LuaModule.h"
#include "src/state/GameDataBinary.h"

namespace avg {

class GameFlagSystem {
 public:
  using FlagMap = LuaModule::FlagMap;

  // The save flags; null when the map was taken away (a new system has an
  // empty one).
  FlagMap* GameSaveDataFlagDic() { return m_GameSaveDataFlagDic ? &*m_GameSaveDataFlagDic : nullptr; }
  const FlagMap* GameSaveDataFlagDic() const { return m_GameSaveDataFlagDic ? &*m_GameSaveDataFlagDic : nullptr; }
  void SetGameSaveDataFlagDic(std::optional<FlagMap> flags) { m_GameSaveDataFlagDic = std::move(flags); }

  // Fills both name lists afresh from the flag table, in table order: Global
  // rows name main-data flags, SaveData rows save flags, other types are
  // passed over. Without data tables (none loaded yet) the lists stay empty.
  void InitFlagList();
  void InitFlagList(const T_DB<S_GameFlag_DB>& table);
  const std::vector<std::string>& MainDataFlagList() const { return m_GameMainDataFlagList; }
  const std::vector<std::string>& SaveDataFlagList() const { return m_GameSaveDataFlagList; }

  // Sets the flag (making the map when there is none) with a warning line.
  void AddSaveDataFlag(std::string_view key, int value);
  // Flags are never removed one by one.
  void RemoveSaveDataFlag(std::string_view) {}

  // int32 count (0 without a map), then per flag its name and int32 value.
  void WriteSaveDataFlag(GameDataWriter& writer) const;
  // Reads the count and the pairs into a fresh map, then adopts it and hands
  // it to the scripts. A damaged read throws GameDataReadError (the caller
  // catches) and leaves the map in force untouched.
  void ReadSaveDataFlag(GameDataReader& reader);

  // Hands the map itself to the scripts' "UpdateSavePermanentDataValue",
  // when both exist.
  void UpdateGameSaveDataFlagDic();
  // Replaces the map by a copy of `data`, then hands it to the scripts.
  void UpdateGameSaveDataFlagDic(const FlagMap& data);
  // When a map exists: empties it and hands it to the scripts.
  void ClearGameSaveDataFlagDic();

  // A copy of the flags; empty for none.
  static FlagMap DeepCopyData(const FlagMap* data) { return data ? *data : FlagMap(); }
  // There is no flag state of its own to copy: always none.
  static std::optional<FlagMap> CopySaveFlagData() { return std::nullopt; }

 private:
  std::optional<FlagMap> m_GameSaveDataFlagDic{FlagMap()};
  std::vector<std::string> m_GameMainDataFlagList;
  std::vector<std::string> m_GameSaveDataFlagList;
};

}  // namespace avg
