#pragma once
// The frame module over the persistent data: main data, the active save
// record, default settings and the run-time globals.
#include <cstdint>
#include <memory>

#include "src/frame/GameModule.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameMainDataManager.h"
#include "src/state/GameMenuSetting.h"
#include "src/state/GameSaveDataManager.h"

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
  // The player's live settings; every part but the settings screen only reads them.
  GameMenuSetting* GetgameMenuSetting() { return &m_gameMenuSetting; }
  // The holder of the active save record (which may be none).
  GameSaveDataManager* SaveDataMgr() { return &m_SaveDataMgr; }

  // Unlock lists of the main data (music and movie galleries).
  void UnlockBGM(std::uint32_t id) { m_mainDataMgr.UnlockBGM(id); }
  bool IsBGMUnlock(std::uint32_t id) const { return m_mainDataMgr.isBGMUnlock(id); }
  void UnlockMovie(std::uint32_t id) { m_mainDataMgr.UnlockMovie(id); }
  bool IsMovieUnlock(std::uint32_t id) const { return m_mainDataMgr.IsMovieUnlock(id); }
  GameMainDataManager* MainDataMgr() { return &m_mainDataMgr; }

 private:
  std::unique_ptr<avg::GameGlobalData> m_gameGlobalData;
  GameMenuSetting m_gameMenuSetting;
  GameSaveDataManager m_SaveDataMgr;
  GameMainDataManager m_mainDataMgr;
};

}  // namespace avg
