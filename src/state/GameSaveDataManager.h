#pragma once
// Holds the active save record, if any, and answers what the shared game
// functions ask of it: the player's name and the save flags. The save flags
// of the running play are the flag map of the active record's node.
//
// Slot files live in the player's data folder beside the main data and are
// written only through the persistent store's durable writer (a crash-safe
// replace that keeps the previous copy). A slot is read into a separate
// record and adopted only when the read completed and the record can start
// a story; otherwise the failure is logged, the active record stays as it
// was and the caller is told.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/state/GameSaveData.h"
#include "src/state/GameSaveShowData.h"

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
  // The node becomes the active record's node (when there is a record).
  void UpdateSaveData(const GameScriptNode& node) {
    if (m_saveData) m_saveData->NodeData = node;
  }

  // Writes slot `fileName` standing on `node`: a new record with the active
  // record's player name, the node (its "switch" flag, when it has one, set
  // to 0: the value travels as `switchValue`) and the switch value. The
  // active record only takes the file name. Gives the slot's summary
  // (without date and index), or none, logged, with nothing written, when
  // no play is running or the node could not start a story again. The file
  // is only handed to its writer: `ticket` (when given) gets the write's
  // ticket, for GameDataLoadAndCreate::OutcomeOf with SlotPath(fileName).
  std::optional<GameSaveShowData> SaveData(std::string_view fileName, const GameScriptNode& node, int switchValue,
                                           std::uint64_t* ticket = nullptr);
  // Slot `fileName` read whole and checked (IsLoadable); none, with the
  // reason in `why`, when its file is missing, damaged or cannot start a
  // story. Nothing changes.
  std::optional<GameSaveData> ReadSlot(std::string_view fileName, std::string* why = nullptr) const;
  // Slot `fileName` read as ReadSlot does becomes the active record. False,
  // logged, when it cannot: the active record is left as it was.
  bool LoadData(std::string_view fileName);
  // The path of slot `fileName`'s file.
  static std::string SlotPath(std::string_view fileName);

  // Records stood up in memory by name (tests): ReadSlot takes a record
  // found here instead of the file; a save to that name drops it.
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
