#include "src/state/GameDataSystem.h"

namespace avg {

void GameDataSystem::InitMainData() { m_gameGlobalData = std::make_unique<avg::GameGlobalData>(); }

// No save record is active until the save layer creates one.
void GameDataSystem::UpdateSaveData(const GameScriptNode&) {}

}  // namespace avg
