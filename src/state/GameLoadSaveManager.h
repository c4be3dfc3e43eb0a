#pragma once
// A frame module with a list of save records and a current record. The
// registry creates it with the other modules; the slots themselves run
// through the game data module, so nothing fills this list.
#include <optional>
#include <string_view>
#include <vector>

#include "src/core/GameModule.h"
#include "src/state/GameSaveData.h"

namespace avg {

class GameLoadSaveManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}

  std::vector<GameSaveData>& SaveList() { return m_SaveList; }
  const std::vector<GameSaveData>& SaveList() const { return m_SaveList; }

  // The current record; null while none was created or set.
  GameSaveData* CurSaveData() { return m_CurSaveData ? &*m_CurSaveData : nullptr; }
  void SetCurSaveData(std::optional<GameSaveData> data) { m_CurSaveData = std::move(data); }

  // A new default record becomes the current one (with the player's name).
  void CreateSaveData() { m_CurSaveData.emplace(); }
  void CreateSaveData(std::string_view name);

  void ClearSaveDataList() { m_SaveList.clear(); }
  // The record at the index; null outside the list.
  const GameSaveData* GetSaveData(int index) const;
  // The newest record; null for an empty list.
  const GameSaveData* GetLastSaveData() const;

 private:
  std::vector<GameSaveData> m_SaveList;
  std::optional<GameSaveData> m_CurSaveData;
};

}  // namespace avg
