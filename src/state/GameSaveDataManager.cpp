#include "src/state/GameSaveDataManager.h"

namespace avg {

void GameSaveDataManager::CreateEmptySaveData(std::string_view name) {
  auto record = std::make_unique<GameSaveData>();
  record->NodeData.emplace();
  if (!name.empty()) record->RoleName = std::string(name);
  m_saveData = std::move(record);
}

void GameSaveDataManager::LoadData(std::string_view fileName) {
  auto record = std::make_unique<GameSaveData>();
  auto slot = m_slotFiles.find(fileName);
  if (slot != m_slotFiles.end()) *record = slot->second;
  record->FileName = std::string(fileName);
  if (!record->NodeData) record->NodeData.emplace();
  m_saveData = std::move(record);
}

std::string GameSaveDataManager::GetRoleName() const { return m_saveData ? m_saveData->RoleName : std::string(); }

int GameSaveDataManager::GetFlagData(std::string_view key) const {
  const std::map<std::string, int>* flags = FlagDic();
  if (!flags) return -1;
  auto it = flags->find(std::string(key));
  return it == flags->end() ? -1 : it->second;
}

void GameSaveDataManager::SetFlagData(std::string_view key, int value) {
  if (std::map<std::string, int>* flags = FlagDic()) (*flags)[std::string(key)] = value;
}

void GameSaveDataManager::ClearAllFlagData() {
  if (std::map<std::string, int>* flags = FlagDic()) flags->clear();
}

std::map<std::string, int>* GameSaveDataManager::FlagDic() const {
  if (!m_saveData || !m_saveData->NodeData) return nullptr;
  return &m_saveData->NodeData->FlagDic;
}

}  // namespace avg
