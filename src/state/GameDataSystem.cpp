/*
 * Drives the player's persistent data from start-up to quit: it builds default settings from a
 * table, reads the main data, queues slot saves and turns write outcomes into summaries and
 * callbacks. InitMainData must run first, because saving, Update and the quit return early until
 * it sets the ready flag. A slot save passes from SaveGameData into the pending list, and
 * CheckSaves takes it out once its ticket reports the file written. Main data writes go out at
 * once or are held back by a shared change flag and timestamp, which Update watches.
 */
#include "src/state/GameDataSystem.h"

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/lua/LuaState.h"
#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/tables/S_SettingDefault_DB.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/core/LuaModule.h"
#include "src/state/ENUM_GAMESETTING_ITEM.h"
#include "src/core/NumberText.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameScriptNodeDataManager.h"

namespace avg {

namespace {


// Switch-like items become true for any value other than 0, while speeds and the dialog alpha take
// the table's number unscaled.
void ApplyGeneralItem(GameMenuSetting& s, int item, float x) {
  switch (static_cast<ENUM_GAMESETTING_ITEM>(item)) {
    case ENUM_GAMESETTING_ITEM::GameSpeedType:
      // The table's value is not used: a first start skips read text only.
      s.isRead = true;
      s.isForce = false;
      break;
    case ENUM_GAMESETTING_ITEM::GameQuickMenuShowState: s.isQuickMenuShow = x != 0; break;
    case ENUM_GAMESETTING_ITEM::GameDialogAlpha: s.DialogAlpha = x; break;
    case ENUM_GAMESETTING_ITEM::GameTextSpeed: s.TextSpeed = x; break;
    case ENUM_GAMESETTING_ITEM::GameFeelingUp: s.isFeelingEffectShow = x != 0; break;
    case ENUM_GAMESETTING_ITEM::GameReadModeSpeed: s.ReadModeSpeed = x; break;
    case ENUM_GAMESETTING_ITEM::GamePauseByReadModeState: s.isPauseByReadMode = x != 0; break;
    case ENUM_GAMESETTING_ITEM::GameForceModeSpeed: s.ForceModeSpeed = x; break;
    case ENUM_GAMESETTING_ITEM::GamePauseByForceModeState: s.isPauseByForceMode = x != 0; break;
    case ENUM_GAMESETTING_ITEM::GameAutoModeSpeed: s.AutoModeSpeed = x; break;
    case ENUM_GAMESETTING_ITEM::GamePauseByAutoModeState: s.isPauseByAutoMode = x != 0; break;
    default: break;  // items outside 0..10 are not settings of this record
  }
}

// One settings row into the record. Names that are not two parts joined by
// "_" and kinds other than 0 and 1 are other tables' business and pass over
// quietly; a two-part name that is not numeric, or a volume without a
// usable maximum, is a table mistake and is reported.
void ApplyRow(GameMenuSetting& s, const S_SettingDefault_DB& row) {
  // The view points into the row's own string, so it must not outlive `row`. "1_2" splits into
  // kind 1 and item 2, while "1_2_3" has a second "_" and returns here.
  const std::string_view name = row.SecName;
  const std::size_t split = name.find('_');
  if (split == std::string_view::npos || name.find('_', split + 1) != std::string_view::npos) return;
  const std::optional<int> kind = ParseNumber<int>(name.substr(0, split));
  const std::optional<int> item = ParseNumber<int>(name.substr(split + 1));
  if (!kind || !item) {
    Log::Error("Settings row {0}: name \"{1}\" is not two numbers joined by \"_\"; skipped", row.id, row.SecName);
    return;
  }
  const float x = static_cast<float>(row.DefaultValue);
  if (*kind == 1) {
    const auto volume = static_cast<ENUM_VOICESETTING_ITEM>(*item);
    if (volume == ENUM_VOICESETTING_ITEM::VoiceState) {
      // Handled before the maximum is checked, so this row needs no usable MaxValue.
      s.VolDic[volume] = 1;  // voices start on, whatever the table says
      return;
    }
    // Guards the division below; a skipped item simply has no entry added to VolDic by this row.
    if (row.MaxValue <= 0) {
      Log::Error("Settings row {0} (\"{1}\"): the maximum {2} is not above 0; volume item skipped", row.id,
                 row.SecName, row.MaxValue);
      return;
    }
    // Volumes are kept as fractions: a default of 80 with a maximum of 100 is stored as 0.8.
    s.VolDic[volume] = x / static_cast<float>(row.MaxValue);
  } else if (*kind == 0) {
    ApplyGeneralItem(s, *item, x);
  }
}

// Calls the global script function `name` with the flag map itself, when the
// scripts define it: the table it gets reads and writes `flags` during the call.
void HandFlagsToScripts(std::string_view name, std::map<std::string, int>& flags) {
  // Without a Lua module the call does nothing, and the flags stay as they are.
  if (LuaModule* lua = LuaModule::Instance()) lua->CallWithFlagMap(name, flags);
}

}  // namespace

// The order matters: the defaults must exist before they can be copied into main data without
// settings, and the main data must be read before its slot summaries can be rebuilt.
void GameDataSystem::InitMainData() {
  // Each step on its own: a failure is logged and the start goes on with
  // what the step would otherwise have left (defaults, empty containers).
  try {
    InitDefaultSettingData();
  } catch (const std::exception& e) {
    Log::Error("The default settings could not be built: {0}; they stay empty", e.what());
    // InitDefaultSettingData assigns the member only at its end, so a throw on first start leaves
    // it null. The empty record keeps the later dereference valid.
    m_DefaultSettingData = std::make_unique<GameMenuSetting>();
  }
  // Starts as Defaults so that an exception from InitData also leads to the rebuild of the slot
  // summaries.
  GameDataLoadAndCreate::LoadResult read = GameDataLoadAndCreate::LoadResult::Defaults;
  try {
    read = m_mainDataMgr.InitData();
  } catch (const std::exception& e) {
    Log::Error("The main data could not be set up: {0}; the game goes on with empty main data", e.what());
    // Drops whatever was filled in before the exception, so no half-built record is used or saved.
    m_mainDataMgr.Data() = GameMainData{};
  }
  m_mainDataPath = GameDataLoadAndCreate::FilePathOf(m_mainDataMgr.Data());
  // What a killed run left beside the slot files goes now, not when each
  // slot is next written.
  GameDataLoadAndCreate::ClearStaleTemporaries(GameSystemDefine::SAVEDATA_COUNT);
  // Main and Backup bring their own summaries; NoFile, Defaults and Folder leave the record
  // without any from disk, so the slot files are consulted.
  if (read != GameDataLoadAndCreate::LoadResult::Main && read != GameDataLoadAndCreate::LoadResult::Backup) {
    try {
      RebuildSaveInfos();
    } catch (const std::exception& e) {
      Log::Error("The save slots could not be listed again: {0}", e.what());
    }
  }
  // Settings that came with the file win; the defaults only fill the gap.
  if (!m_mainDataMgr.GetGameMenuSetting()) m_mainDataMgr.SetGameMenuSetting(*m_DefaultSettingData);
  try {
    m_gameGlobalData = std::make_unique<avg::GameGlobalData>();
    m_gameGlobalData->InitData();
  } catch (const std::exception& e) {
    Log::Error("The run-time globals could not be set up: {0}", e.what());
    // When only InitData threw, the object already exists and is kept as far as it got; a new one
    // is made only if construction itself failed.
    if (!m_gameGlobalData) m_gameGlobalData = std::make_unique<avg::GameGlobalData>();
  }
  // Set last, so the guarded saves cannot write a record that has not been read yet over the
  // player's file.
  m_mainDataReady = true;
}

// Fills each summary at its slot's own index, so gaps between used slots remain. One unreadable
// slot is logged and passed over without stopping the rest.
void GameDataSystem::RebuildSaveInfos() {
  std::string listed;
  int count = 0;
  for (int index = 0; index < GameSystemDefine::SAVEDATA_COUNT; ++index) {
    const std::string name = std::to_string(index);
    const std::string path = GameSaveDataManager::SlotPath(name);
    const std::string backup = engine::DurableWriter::BackupPathOf(path);
    // A slot is silently empty only when file, backup and folder are all absent. A folder in the
    // file's place goes on to ReadSlot, so that the reason gets logged.
    if (!engine::File::Exists(path) && !engine::File::Exists(backup) && !engine::File::DirectoryExists(path)) continue;
    std::string why;
    std::optional<GameSaveData> record = m_SaveDataMgr.ReadSlot(name, &why);
    if (!record) {
      Log::Warning("Save slot {0} is left off the list: {1}", index, why);
      continue;
    }
    GameSaveShowData summary;
    summary.ConvertData(*record, record->RoleName);
    summary.FileName = name;
    summary.Index = index;
    // The file's own time: the slot was saved when it was last written.
    std::optional<std::int64_t> written = engine::File::ModifiedTime(path);
    // A slot that survives only as its backup takes the backup's time; if neither time is
    // available the date is left as ConvertData made it.
    if (!written) written = engine::File::ModifiedTime(backup);
    if (written) summary.Date = GameMainDataManager::LocalDate(*written);
    m_mainDataMgr.Data().SaveDataNameList[static_cast<std::size_t>(index)] = std::move(summary);
    // The list counts slots from 1: indexes 0 and 4 appear as "1, 5".
    listed += (listed.empty() ? "" : ", ") + std::to_string(index + 1);
    ++count;
  }
  if (count == 0) return;
  Log::Warning("The main data could not be read; the summaries of {0} save slot{1} ({2}) were rebuilt from their files",
               count, count == 1 ? "" : "s", listed);
  // Calls the manager directly, because this class's own SaveMainData still returns early while
  // the ready flag is unset.
  m_mainDataMgr.SaveMainData();
}

void GameDataSystem::Update(float, float) {
  if (!m_mainDataReady) return;
  // The steady clock keeps the interval unaffected by changes to the system time.
  if (m_mainDataChanged && std::chrono::steady_clock::now() - m_lastMainDataSave >= SaveCoalesceInterval)
    SaveMainData();
  if (!m_pendingSaves.empty()) CheckSaves();
  // A failing main data file is news once, until it is written again.
  if (!GameDataLoadAndCreate::Failing(m_mainDataPath)) {
    m_toldDataNotSaved = false;
  } else if (!m_toldDataNotSaved && tellDataNotSaved) {
    // Set before the callback runs, so a callback that leads back into Update is not told a second
    // time.
    m_toldDataNotSaved = true;
    Log::Warning("The player is told that progress and settings are not being saved ({0})", m_mainDataPath);
    tellDataNotSaved();
  }
}

// A save whose write failed still counts as pending, since its entry stays until the file is
// written or a newer save replaces it.
bool GameDataSystem::SavePending(int index) const {
  for (const PendingSave& save : m_pendingSaves)
    if (save.index == index) return true;
  return false;
}

// Walks the pending saves once: written ones are applied and removed, failed ones stay for a later
// success, and undecided ones are left untouched.
void GameDataSystem::CheckSaves() {
  // The callbacks run after the walk: one may save again.
  std::vector<std::pair<SaveDone, bool>> told;
  for (auto it = m_pendingSaves.begin(); it != m_pendingSaves.end();) {
    const std::string path = GameSaveDataManager::SlotPath(std::to_string(it->index));
    const engine::DurableWriter::Outcome outcome = GameDataLoadAndCreate::OutcomeOf(path, it->ticket);
    if (outcome == engine::DurableWriter::Outcome::Written) {
      if (it->toldFailed) Log::Info("Save slot {0} is on the disk after all; its summary is updated", it->index);
      // Moving the summary and the callback out is fine here because the entry is erased right
      // after.
      m_mainDataMgr.AddSaveInfo(it->index, std::move(it->summary));
      SaveMainData();
      told.emplace_back(std::move(it->done), true);
      // erase returns the following entry, so the loop continues without advancing again.
      it = m_pendingSaves.erase(it);
      continue;
    }
    if (outcome == engine::DurableWriter::Outcome::Failed && !it->toldFailed) {
      it->toldFailed = true;
      Log::Warning("Save slot {0} was not saved: its file {1} could not be written; the slot keeps its earlier save",
                   it->index, path);
      // The callback is copied, not moved: the entry stays and needs it again if a retry succeeds.
      told.emplace_back(it->done, false);
    }
    ++it;
  }
  for (auto& [done, written] : told)
    if (done) done(written);
}

void GameDataSystem::SettleSaves() {
  if (m_pendingSaves.empty()) return;
  GameDataLoadAndCreate::FlushAll();
  CheckSaves();
}

// Slot saves settle first because CheckSaves adds their summaries to the main data; the main data
// is then saved, and the second flush waits for that write. The quit flag makes a later OnDispose
// do nothing.
void GameDataSystem::OnApplicationQuit() {
  if (!m_mainDataReady || m_quitDone) return;
  m_quitDone = true;
  SettleSaves();
  SaveMainData();
  GameDataLoadAndCreate::FlushAll();
  const std::vector<std::string> unsaved = GameDataLoadAndCreate::Unsaved();
  if (unsaved.empty()) return;
  // Marked before reporting, so closing the writers does not repeat these names.
  GameDataLoadAndCreate::MarkNamed(unsaved);
  const std::string line = GameDataLoadAndCreate::UnsavedLine(unsaved);
  if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->Fail(line);
  else Log::Error("{0}", line);
}

void GameDataSystem::OnDispose() {
  if (!m_mainDataReady || m_quitDone) return;
  SettleSaves();
  SaveMainData();
  // What cannot be written is named once as the run's writers close.
  GameDataLoadAndCreate::FlushAll();
}

// Clears the change flag and restarts the interval, so a write made here also covers any change
// that was waiting.
void GameDataSystem::SaveMainData() {
  if (!m_mainDataReady) return;
  m_mainDataMgr.SaveMainData();
  m_mainDataChanged = false;
  m_lastMainDataSave = std::chrono::steady_clock::now();
}

// With the 250 ms interval, a call 100 ms after the last write only sets the flag, and one after
// 300 ms writes at once.
void GameDataSystem::SaveMainDataSoon() {
  if (!m_mainDataReady) return;
  if (std::chrono::steady_clock::now() - m_lastMainDataSave >= SaveCoalesceInterval) SaveMainData();
  else m_mainDataChanged = true;
}

void GameDataSystem::SaveMainDataIfChanged() {
  if (m_mainDataChanged) SaveMainData();
}

void GameDataSystem::UpdateReadState() {
  if (!m_mainDataReady) return;
  // The manager writes when the function becomes read; that write carries
  // any coalesced change too.
  const bool wasRead = m_mainDataMgr.GetReadTextState();
  m_mainDataMgr.UpdateReadState();
  if (!wasRead) {
    m_mainDataChanged = false;
    m_lastMainDataSave = std::chrono::steady_clock::now();
  }
}

void GameDataSystem::AddReadTextNum(int num) {
  m_mainDataMgr.AddReadTextNum(num);
  SaveMainDataSoon();
}

GameMenuSetting* GameDataSystem::GetgameMenuSetting() {
  GameMenuSetting* live = m_mainDataMgr.GetGameMenuSetting();
  return live ? live : &m_noSettings;
}

// The map is local, so anything the script stores in it is gone when the call returns.
void GameDataSystem::GetAllPersistenceFlag() {
  std::map<std::string, int> empty;
  HandFlagsToScripts("UpdateMainPermanentDataValue", empty);
}

// Builds into a local record and swaps it in at the end, so an exception midway leaves the earlier
// defaults in place.
void GameDataSystem::InitDefaultSettingData() {
  auto defaults = std::make_unique<GameMenuSetting>();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) {
    Log::Error("No data tables to build the default settings from; they stay empty");
  } else {
    // The stored map is in id order, the table's order; walking it directly
    // leaves the table's own ordered walk alone.
    for (const auto& [id, row] : db->SettingDefaultDB.DataDictionary()) ApplyRow(*defaults, row);
  }
  m_DefaultSettingData = std::move(defaults);
}

void GameDataSystem::ResetGameMenuSetting() {
  if (!m_DefaultSettingData) {
    Log::Error("The default settings are not built yet; the settings were not reset");
    return;
  }
  SetGameMenuSetting(*m_DefaultSettingData);
}

void GameDataSystem::UpdateSaveData(const GameScriptNode& node) { m_SaveDataMgr.UpdateSaveData(node); }

// The scripts get the flags only after the new record is active; a failed load hands them nothing.
bool GameDataSystem::LoadData(std::string_view fileName) {
  if (!m_SaveDataMgr.LoadData(fileName)) return false;
  UpdateGameSaveDataFlagDic();
  return true;
}

bool GameDataSystem::CanSaveGameData() const {
  const GameScriptNodeDataManager* nodes = GameRegistry::Get<GameScriptNodeDataManager>();
  return m_SaveDataMgr.GetSaveData() && nodes && nodes->HasTalkNode();
}

// Each false return happens before anything is queued, so `done` is never called for it and the
// caller must act on the result itself.
bool GameDataSystem::SaveGameData(int index, SaveDone done) {
  if (index < 0 || index >= GameSystemDefine::SAVEDATA_COUNT) {
    Log::Error("Save slot {0} does not exist (0 to {1}); nothing saved", index, GameSystemDefine::SAVEDATA_COUNT - 1);
    return false;
  }
  if (!m_mainDataReady) {
    Log::Error("Save slot {0} is not written: the player's data is not loaded yet", index);
    return false;
  }
  const GameScriptNodeDataManager* nodes = GameRegistry::Get<GameScriptNodeDataManager>();
  std::optional<GameScriptNode> node = nodes ? nodes->GetLastScriptNode() : std::nullopt;
  if (!node) {
    Log::Error("Save slot {0} is not written: no line has been shown yet", index);
    return false;
  }
  // Without run-time globals the switch value saved is 0.
  const int switchValue =
      m_gameGlobalData ? m_gameGlobalData->GetFunctionSwitchFlag(node->ScriptName, node->FuncName) : 0;
  std::uint64_t ticket = 0;
  // The slot's file name is its index as text, so slot 7 is "7". The ticket received here is what
  // CheckSaves later uses to look up the outcome.
  std::optional<GameSaveShowData> summary =
      m_SaveDataMgr.SaveData(std::to_string(index), *node, switchValue, &ticket);
  if (!summary) return false;
  // The summary waits for the file: the slot's cell must never show a save
  // that is not on the disk.
  std::erase_if(m_pendingSaves, [index](const PendingSave& save) { return save.index == index; });
  m_pendingSaves.push_back(PendingSave{index, std::move(*summary), ticket, std::move(done), false});
  return true;
}

// FlagDic gives null without an active record or node, and then the scripts are not called.
void GameDataSystem::UpdateGameSaveDataFlagDic() {
  if (std::map<std::string, int>* flags = m_SaveDataMgr.FlagDic())
    HandFlagsToScripts("UpdateSavePermanentDataValue", *flags);
}

void GameDataSystem::UpdateMainDataFlag() { m_mainDataMgr.UpdateAllPersistenceFlag(); }

// The record's name and "def_name" are set before the flags are handed over, so the scripts see
// the new state. Nothing here asks for a disk write.
void GameDataSystem::SetRoleNameBySaveData(std::string_view name) {
  m_SaveDataMgr.SetRoleName(name);
  // The source is tested first because calling an empty std::function throws.
  const bool isDefault = protagonistDefaultName && name == protagonistDefaultName();
  SetSaveDataFlag("def_name", isDefault ? 1 : 0);
  UpdateGameSaveDataFlagDic();
  m_mainDataMgr.PlayerName = std::string(name);
}

}  // namespace avg
