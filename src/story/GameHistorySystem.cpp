/*
 * Hooks the back-log to the script-node events at construction; its reset spans this object and
 * the run-time globals.
 */
#include "src/story/GameHistorySystem.h"

#include "src/core/GameEntry.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameScriptNodeDataManager.h"

namespace avg {

GameHistorySystem::GameHistorySystem() {
  GameScriptNodeDataManager* nodes = GameEntry::GameScriptNodeDataMgr();
  // Both lambdas hold this, so the object must stay at the same address while these events can
  // fire.
  nodes->AddNodeDataEvent.push_back([this](const GameScriptNode& node) { OnNodeAdded(node); });
  nodes->UpdateNodeDataEvent.push_back([this](const GameScriptNode& node) { OnNodeReplaced(node); });
}

void GameHistorySystem::ResetData() {
  m_dropCount = 0;
  // Without a data system or globals only the index reset is skipped.
  GameDataSystem* data = GameEntry::GameDataManager();
  if (avg::GameGlobalData* globals = data ? data->GameGlobalData() : nullptr) globals->ResetHistoryIndex();
}

// The back-log keeps its lines from these events once its pages are built.
void GameHistorySystem::OnNodeAdded(const GameScriptNode&) {}
void GameHistorySystem::OnNodeReplaced(const GameScriptNode&) {}

}  // namespace avg
