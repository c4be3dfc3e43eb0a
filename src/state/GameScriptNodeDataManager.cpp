#include "src/state/GameScriptNodeDataManager.h"

#include "src/core/GameEntry.h"
#include "src/state/GameDataSystem.h"

namespace avg {

void GameScriptNodeDataManager::InitData() {
  m_nodes.clear();
  GameDataSystem* data = GameEntry::GameDataManager();
  AddNodeDataEvent.push_back([data](const GameScriptNode& node) { data->UpdateSaveData(node); });
}

}  // namespace avg
