#pragma once
// The frame module over the persistent data: main data, the active save
// record, default settings and the run-time globals.
#include <memory>

#include "src/frame/GameModule.h"
#include "src/state/GameGlobalData.h"

namespace avg {

class GameScriptNode;

class GameDataSystem : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}

  // Second start-up phase: builds the data that needs the tables, and the
  // run-time globals.
  void InitMainData();
  // Makes the node the active save record's current node (when there is a record).
  void UpdateSaveData(const GameScriptNode& node);
  // None before InitMainData.
  avg::GameGlobalData* GameGlobalData() const { return m_gameGlobalData.get(); }

 private:
  std::unique_ptr<avg::GameGlobalData> m_gameGlobalData;
};

}  // namespace avg
