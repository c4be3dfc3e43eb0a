#pragma once
// The frame module over the persistent data: main data, the active save
// record, default settings and the run-time globals.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/core/GameModule.h"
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

  // Second start-up phase, once the data tables are loaded: builds the
  // default settings, gives the player's settings their first-start values
  // (a copy of the defaults: no settings are stored yet) and creates the
  // run-time globals.
  void InitMainData();
  // Builds the default settings from the settings table (rows named
  // "<kind>_<item>": kind 0 the general items, kind 1 the volumes, which
  // become fractions of the row's maximum). Without a table the defaults
  // are an empty record.
  void InitDefaultSettingData();
  // The defaults; none before InitMainData. Never changed once built: every
  // use copies them.
  const GameMenuSetting* DefaultSettingData() const { return m_DefaultSettingData.get(); }

  // Makes the node the active save record's current node (when there is a record).
  void UpdateSaveData(const GameScriptNode& node);

  // ---- the active save record and the flags the story scripts see
  // A new, empty record carrying the main data's player name.
  void CreateEmptySaveData() { m_SaveDataMgr.CreateEmptySaveData(m_mainDataMgr.PlayerName); }
  // A new record from slot file `fileName`; its flags go to the scripts.
  void LoadData(std::string_view fileName);
  GameSaveData* GetSaveData() const { return m_SaveDataMgr.GetSaveData(); }
  // Slot `index`'s summary; none for an empty slot.
  std::optional<GameSaveShowData> GetSaveInfo(int index) const { return m_mainDataMgr.GetSaveInfo(index); }
  int GetSaveDataSwitchFlagValue() const { return m_SaveDataMgr.GetSaveDataSwitchFlagValue(); }
  // The active node's flags; nothing without a record or node.
  void SetSaveDataFlag(std::string_view key, int value) { m_SaveDataMgr.SetFlagData(key, value); }
  void ClearSaveDataFlag() { m_SaveDataMgr.ClearAllFlagData(); }
  // Hands the save flags to the script function "UpdateSavePermanentDataValue"
  // when the scripts define it and the active record has a node.
  void UpdateGameSaveDataFlagDic();
  // Hands the main flags to "UpdateMainPermanentDataValue" when the scripts define it.
  void UpdateMainDataFlag();
  // The active record's and the main data's player name; the save flag
  // "def_name" says whether it is the default protagonist name.
  void SetRoleNameBySaveData(std::string_view name);
  // The default protagonist name (a common text, which lives above this
  // layer); the wiring fills it in. Without it no name counts as the default.
  std::function<std::string()> protagonistDefaultName;
  // None before InitMainData.
  avg::GameGlobalData* GameGlobalData() const { return m_gameGlobalData.get(); }
  // The player's live settings (the record itself, not a copy); every part
  // but the settings screen only reads them.
  GameMenuSetting* GetgameMenuSetting() { return &m_gameMenuSetting; }
  // The live settings become a deep copy of `settingdata`.
  void SetGameMenuSetting(const GameMenuSetting& settingdata);
  // The live settings become a deep copy of the defaults; nothing is written
  // to disk (the settings screen saves). Before InitMainData there are no
  // defaults: logged, and the live settings stay as they are.
  void ResetGameMenuSetting();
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
  std::unique_ptr<GameMenuSetting> m_DefaultSettingData;
  GameMenuSetting m_gameMenuSetting;
  GameSaveDataManager m_SaveDataMgr;
  GameMainDataManager m_mainDataMgr;
};

}  // namespace avg
