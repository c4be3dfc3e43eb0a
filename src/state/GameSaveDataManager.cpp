#include "src/state/GameSaveDataManager.h"

namespace avg {

std::string GameSaveDataManager::GetRoleName() const { return m_saveData ? m_saveData->RoleName : std::string(); }

int GameSaveDataManager::GetFlagData(std::string_view key) const {
  if (!m_saveData || !m_saveData->NodeData) return -1;
  const auto& flags = m_saveData->NodeData->FlagDic;
  auto it = flags.find(std::string(key));
  return it == flags.end() ? -1 : it->second;
}

}  // namespace avg
