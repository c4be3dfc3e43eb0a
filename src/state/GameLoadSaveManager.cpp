#include "src/state/GameLoadSaveManager.h"

#include <string>

namespace avg {

void GameLoadSaveManager::CreateSaveData(std::string_view name) {
  m_CurSaveData.emplace();
  m_CurSaveData->RoleName = std::string(name);
}

const GameSaveData* GameLoadSaveManager::GetSaveData(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_SaveList.size()) return nullptr;
  return &m_SaveList[static_cast<std::size_t>(index)];
}

const GameSaveData* GameLoadSaveManager::GetLastSaveData() const {
  // A list of one record has that record as its newest.
  return m_SaveList.empty() ? nullptr : &m_SaveList.back();
}

}  // namespace avg
