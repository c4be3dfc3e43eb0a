#pragma once
// The frame module over the persistent data: main data, the active save
// record, default settings and the run-time globals.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/GameModule.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameMainDataManager.h"
#include "src/state/GameMenuSetting.h"
#include "src/state/GameSaveDataManager.h"

namespace avg {

class GameScriptNode;

class GameDataSystem : public GameModule {
 public:
  // The game stops: the main data is written and every pending write of
  // the player's files waits until it is on the disk (unless the quit has
  // done so already).
  void OnDispose() override;
  // Applies the slot writes that reached the disk (or failed) since the last
  // frame, and tells the player once when the main data's writes fail.
  void Update(float, float) override;
  // The last frame has run: pending slot saves settle, the main data is
  // written and flushed, and files whose latest state could not be written
  // are named in one line that ends the run as failed (non-zero exit).
  void OnApplicationQuit() override;

  // Second start-up phase, once the data tables are loaded: the default
  // settings, the main data read from its file (a damaged file is logged and
  // the backup or the defaults serve), the defaults copied in when the file
  // held no settings, and the run-time globals. Never throws: whatever fails
  // is logged and the start goes on.
  void InitMainData();
  // Builds the default settings from the settings table (rows named
  // "<kind>_<item>": kind 0 the general items, kind 1 the volumes, which
  // become fractions of the row's maximum). Without a table the defaults
  // are an empty record.
  void InitDefaultSettingData();
  // The defaults; none before InitMainData. Never changed once built: every
  // use copies them.
  const GameMenuSetting* DefaultSettingData() const { return m_DefaultSettingData.get(); }
  // Whether InitMainData has filled the module.
  bool IsMainDataReady() const { return m_mainDataReady; }

  // Makes the node the active save record's current node (when there is a record).
  void UpdateSaveData(const GameScriptNode& node);

  // ---- the main data file. Each write serialises on the calling thread and
  // hands the bytes to the writer thread: the frame never waits on the disk.
  // Nothing before InitMainData.
  // Writes now: the moments a player expects kept (settings closed, a slot
  // saved, a story function read to its end, leaving the story, the quit).
  void SaveMainData();
  // Line-by-line progress (read position, batch starts): written at once
  // when the last write is older than SaveCoalesceInterval, else marked and
  // written by Update once it is. A kill loses at most that interval of
  // progress, while skipping through thousands of lines a second
  // serialises the record a few times a second instead of twice per line.
  void SaveMainDataSoon();
  // Writes a change that waits for its interval now (leaving the story).
  void SaveMainDataIfChanged();
  // Whether a change waits for its write.
  bool MainDataChanged() const { return m_mainDataChanged; }
  // Zero writes every change at once (tests that read the file line by line).
  std::chrono::steady_clock::duration SaveCoalesceInterval = std::chrono::milliseconds(250);
  void SaveMainDataByFunction(std::string_view, std::string_view) { SaveMainData(); }
  // The story engine's current "{script}_{function}" (set by the wiring).
  void SetCurrentFunctionKeySource(std::function<std::string()> source) {
    m_mainDataMgr.CurrentFunctionKey = std::move(source);
  }

  // ---- read progress and read state of the current story function
  void AddReadTextState(std::string_view funcname, bool state) { m_mainDataMgr.AddReadTextState(funcname, state); }
  // Records a shown line's index, then writes the main data.
  void AddReadTextNum(int num);
  void RemoveReadTextNum(std::string_view funcname) { m_mainDataMgr.RemoveReadTextNum(funcname); }
  // Marks the current function read; writes the main data the first time.
  // Nothing before InitMainData.
  void UpdateReadState();
  bool GetReadTextState() const { return m_mainDataMgr.GetReadTextState(); }
  int GetReadTextNum() const { return m_mainDataMgr.GetReadTextNum(); }

  // ---- slot summaries
  void AddSaveInfo(int index, GameSaveShowData showdata) { m_mainDataMgr.AddSaveInfo(index, std::move(showdata)); }
  const std::array<std::optional<GameSaveShowData>, GameSystemDefine::SAVEDATA_COUNT>& GetSaveInfoList() const {
    return m_mainDataMgr.GetSaveInfoList();
  }
  // Slot `index`'s summary; none for an empty slot.
  std::optional<GameSaveShowData> GetSaveInfo(int index) const { return m_mainDataMgr.GetSaveInfo(index); }

  // ---- choices: a key is recorded once
  void AddSelectionState(int selindex, int stateindex) {
    if (!m_mainDataMgr.HasSelectionState(selindex, stateindex)) m_mainDataMgr.AddSelectionState(selindex, stateindex);
  }
  bool HasSelectionState(int selindex, int stateindex) const {
    return m_mainDataMgr.HasSelectionState(selindex, stateindex);
  }

  // ---- the active save record and the flags the story scripts see
  // A new, empty record carrying the main data's player name.
  void CreateEmptySaveData() { m_SaveDataMgr.CreateEmptySaveData(m_mainDataMgr.PlayerName); }
  // Slot file `fileName`, read whole and checked, becomes the active record
  // and its flags go to the scripts. False (logged) when the file is
  // missing, damaged or names no script and function: then nothing changed.
  bool LoadData(std::string_view fileName);
  // Slot file `fileName` read whole and checked, without touching the play;
  // none, with the reason in `why`, when it cannot be loaded.
  std::optional<GameSaveData> ReadSaveData(std::string_view fileName, std::string* why = nullptr) const {
    return m_SaveDataMgr.ReadSlot(fileName, why);
  }
  // Saves slot `index` (0 to 99): the latest shown line with a fresh
  // snapshot of the stage and the save flags goes to the slot's durable
  // writer; once that file is on the disk its summary with the date goes
  // into the main data, the main data is written and `done(true)` is told
  // (on a later frame: the call never waits on the disk). When the slot's
  // write fails the summary stays as it was and `done(false)` is told once;
  // the writer goes on retrying, and a later success still applies the
  // summary and tells `done(true)`. A newer save of the same slot replaces a
  // pending one (whose `done` then never hears). False (logged, nothing
  // written) when the index is outside the slots, no play is running or no
  // line has been shown yet.
  using SaveDone = std::function<void(bool written)>;
  bool SaveGameData(int index, SaveDone done = nullptr);
  // Whether a save of slot `index` waits for its file to reach the disk.
  bool SavePending(int index) const;
  // Applies the outcome of every slot write that has one now (each frame).
  void CheckSaves();
  // Waits until every pending write has reached the disk or failed once
  // more, then applies the slot saves (the quit; tests).
  void SettleSaves();
  // Told when the main data's writes start failing (read progress, read
  // state, settings, summaries), once until a write succeeds again; the
  // screens fill it in. Until it is set the news waits.
  std::function<void()> tellDataNotSaved;
  // Whether SaveGameData would write a slot now (a play runs and has shown a line).
  bool CanSaveGameData() const;
  GameSaveData* GetSaveData() const { return m_SaveDataMgr.GetSaveData(); }
  // Always none: slots are read through LoadData.
  GameSaveData* GetSaveData(int) const { return nullptr; }
  int GetSaveDataSwitchFlagValue() const { return m_SaveDataMgr.GetSaveDataSwitchFlagValue(); }
  // The active node's flags; nothing without a record or node.
  void SetSaveDataFlag(std::string_view key, int value) { m_SaveDataMgr.SetFlagData(key, value); }
  // -1 without a record, node or flag.
  int GetSaveDataFlag(std::string_view key) const { return m_SaveDataMgr.GetFlagData(key); }
  bool HasSaveDataContainsFlag(std::string_view key) const { return m_SaveDataMgr.HasContainsFlag(key); }
  void ClearSaveDataFlag() { m_SaveDataMgr.ClearAllFlagData(); }
  // The active node's flag map; null without a record or node.
  std::map<std::string, int>* GetAllSaveDataFlag() const { return m_SaveDataMgr.FlagDic(); }
  // Hands the save flags to the script function "UpdateSavePermanentDataValue"
  // when the scripts define it and the active record has a node.
  void UpdateGameSaveDataFlagDic();
  // Hands the main flags to "UpdateMainPermanentDataValue" when the scripts define it.
  void UpdateMainDataFlag();
  // Calls "UpdateMainPermanentDataValue" with a new empty map; gives nothing back.
  void GetAllPersistenceFlag();
  std::map<std::string, std::string> GetAllTempFlag() const { return {}; }
  // The active record's player name; empty without one.
  std::string GetRoleNameBySaveData() const { return m_SaveDataMgr.GetRoleName(); }
  // The active record's and the main data's player name; the save flag
  // "def_name" says whether it is the default protagonist name.
  void SetRoleNameBySaveData(std::string_view name);
  const std::string& GetMainDataPlayerName() const { return m_mainDataMgr.PlayerName; }
  // The default protagonist name (a common text, which lives above this
  // layer); the wiring fills it in. Without it no name counts as the default.
  std::function<std::string()> protagonistDefaultName;
  // None before InitMainData.
  avg::GameGlobalData* GameGlobalData() const { return m_gameGlobalData.get(); }

  // ---- settings
  // The player's live settings (the record itself, not a copy); every part
  // but the settings screen only reads them. Before InitMainData an empty
  // stand-in record, never null.
  GameMenuSetting* GetgameMenuSetting();
  // The live settings become a deep copy of `settingdata`.
  void SetGameMenuSetting(const GameMenuSetting& settingdata) { m_mainDataMgr.SetGameMenuSetting(settingdata); }
  // The live settings become a deep copy of the defaults; nothing is written
  // to disk (the settings screen saves). Before InitMainData there are no
  // defaults: logged, and the live settings stay as they are.
  void ResetGameMenuSetting();
  // The holder of the active save record (which may be none).
  GameSaveDataManager* SaveDataMgr() { return &m_SaveDataMgr; }

  // ---- main flags
  void AddMainDataFlag(std::string_view key, int value) {
    if (m_mainDataReady) m_mainDataMgr.AddMainFlagData(key, value);
  }
  // -1 before InitMainData or for a flag never set.
  int GetMainDataFlag(std::string_view key) const {
    return m_mainDataReady ? m_mainDataMgr.GetMainFlagData(key) : -1;
  }

  // ---- unlock lists of the main data (galleries and glossary)
  void UnlockBGM(std::uint32_t id) { m_mainDataMgr.UnlockBGM(id); }
  bool IsBGMUnlock(std::uint32_t id) const { return m_mainDataMgr.isBGMUnlock(id); }
  void UnlockMovie(std::uint32_t id) { m_mainDataMgr.UnlockMovie(id); }
  bool IsMovieUnlock(std::uint32_t id) const { return m_mainDataMgr.IsMovieUnlock(id); }
  void UnlockCG(std::uint32_t id) { m_mainDataMgr.UnlockCG(id); }
  bool IsCGUnlock(std::uint32_t id) const { return m_mainDataMgr.IsCGUnlock(id); }
  void UnlockDictionaryItem(std::uint32_t id) {
    if (!m_mainDataMgr.IsDictionaryItemUnlock(id)) m_mainDataMgr.UnlockDictionryItem(id);
  }
  void UnlockDictionaryNewItem(std::uint32_t id) {
    if (!m_mainDataMgr.IsDictionaryNewItemUnlock(id)) m_mainDataMgr.UnlockDictionaryNewItem(id);
  }
  bool IsDictionaryItemUnlock(std::uint32_t id) const { return m_mainDataMgr.IsDictionaryItemUnlock(id); }
  bool IsDictionaryNewItemUnlock(std::uint32_t id) const { return m_mainDataMgr.IsDictionaryNewItemUnlock(id); }
  bool TransferDictionaryNewItemToItem(std::uint32_t id) { return m_mainDataMgr.TransferDictionaryNewItemToItem(id); }
  GameMainDataManager* MainDataMgr() { return &m_mainDataMgr; }

 private:
  std::unique_ptr<avg::GameGlobalData> m_gameGlobalData;
  std::unique_ptr<GameMenuSetting> m_DefaultSettingData;
  GameMenuSetting m_noSettings;  // what GetgameMenuSetting gives before the main data has settings
  GameSaveDataManager m_SaveDataMgr;
  GameMainDataManager m_mainDataMgr;
  bool m_mainDataReady = false;

  // After an unreadable (or absent) main data file: the summaries of the
  // slot files that read whole, so the saves stay listed.
  void RebuildSaveInfos();

  struct PendingSave {
    int index = 0;
    GameSaveShowData summary;
    std::uint64_t ticket = 0;
    SaveDone done;
    bool toldFailed = false;
  };
  std::vector<PendingSave> m_pendingSaves;
  std::string m_mainDataPath;     // fixed when the main data is read
  bool m_toldDataNotSaved = false;
  bool m_quitDone = false;
  bool m_mainDataChanged = false;  // a coalesced change not yet handed to the writer
  std::chrono::steady_clock::time_point m_lastMainDataSave{};
};

}  // namespace avg
