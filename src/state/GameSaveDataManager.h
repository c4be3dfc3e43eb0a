#pragma once
// Holds the active save record, if any, and answers what the shared game
// functions ask of it: the player's name and the save flags. The save flags
// of the running play are the flag map of the active record's node.
//
// Slot files are kept in memory (SlotFiles) until the persistent store
// writes them; loading reads from there.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "src/state/GameSaveData.h"

namespace avg {

class GameSaveDataManager {
 public:
  // None while no save record is active.
  GameSaveData* GetSaveData() const { return m_saveData.get(); }
  // Makes `data` the active record (none: no record is active).
  void SetSaveData(std::unique_ptr<GameSaveData> data) { m_saveData = std::move(data); }

  // A new record with an empty node becomes active; its player name is
  // `name` when that is not empty.
  void CreateEmptySaveData(std::string_view name);
  // A new record named `fileName` becomes active, filled from that slot
  // file when it exists (else it keeps its empty node and switch value 0).
  void LoadData(std::string_view fileName);
  // The slot files by file name.
  std::map<std::string, GameSaveData, std::less<>>& SlotFiles() { return m_slotFiles; }

  // The active record's player name; "" when no record is active.
  std::string GetRoleName() const;
  void SetRoleName(std::string_view name) {
    if (m_saveData) m_saveData->RoleName = std::string(name);
  }
  // The flag `key` of the active record's node; -1 when there is no record,
  // no node or no such flag.
  int GetFlagData(std::string_view key) const;
  // Whether the active node holds the flag; false without a record or node.
  bool HasContainsFlag(std::string_view key) const {
    const std::map<std::string, int>* flags = FlagDic();
    return flags && flags->contains(std::string(key));
  }
  // Nothing without a record or node.
  void SetFlagData(std::string_view key, int value);
  void ClearAllFlagData();
  // The active record's switch value; 0 without a record.
  int GetSaveDataSwitchFlagValue() const { return m_saveData ? m_saveData->FlagSwitchValue : 0; }
  // The active node's flags, or null without a record or node.
  std::map<std::string, int>* FlagDic() const;

 private:
  std::unique_ptr<GameSaveData> m_saveData;
  std::map<std::string, GameSaveData, std::less<>> m_slotFiles;
};

}  // namespace avg
