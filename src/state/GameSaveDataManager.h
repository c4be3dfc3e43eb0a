#pragma once
// Holds the active save record, if any, and answers what the shared game
// functions ask of it: the player's name and the save flags.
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

  // The active record's player name; "" when no record is active.
  std::string GetRoleName() const;
  // The flag `key` of the active record's node; -1 when there is no record,
  // no node or no such flag.
  int GetFlagData(std::string_view key) const;

 private:
  std::unique_ptr<GameSaveData> m_saveData;
};

}  // namespace avg
