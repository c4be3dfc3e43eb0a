#pragma once
// Owner of the main data (what the game keeps across plays and save slots)
// and every operation on it. The data lives in memory for the whole run;
// the facade (GameDataSystem) decides when it is written.
//
// Read progress, read state and choice keys belong to the story function
// being played: its key "{script}_{function}" comes from the story engine,
// which sits above this layer, through CurrentFunctionKey (set by the
// wiring; without it the key is "_").
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameMainData.h"
#include "src/state/GameMenuSetting.h"
#include "src/state/GameSaveShowData.h"

namespace avg {

class GameMainDataManager {
 public:
  GameMainDataManager() = default;
  GameMainDataManager(const GameMainDataManager&) = delete;
  GameMainDataManager& operator=(const GameMainDataManager&) = delete;


  // Fresh containers, the main data file read (a damaged file leaves them
  // fresh or takes the backup), then the main flags handed to the scripts.
  // What the read gave.
  GameDataLoadAndCreate::LoadResult InitData();
  // Reads the file when there is one; what the read gave.
  GameDataLoadAndCreate::LoadResult LoadMainData();
  // Serialises the whole record and hands it to the writer; never waits.
  void SaveMainData() const { GameDataLoadAndCreate::Save(&m_mainData); }

  // ---- read progress of the current function
  void AddReadTextNum(int num);
  int GetReadTextNum() const;
  bool GetReadTextState() const;
  // Marks the current function read and writes the file, once.
  void UpdateReadState();
  void AddReadTextState(std::string_view funcname, bool state);
  void RemoveReadTextNum(std::string_view funcname);

  // ---- slot summaries
  // Stamps the summary with the local date and its index and stores it in
  // the slot; an index outside 0 to 99 is logged and ignored.
  void AddSaveInfo(int index, GameSaveShowData showdata);
  const std::array<std::optional<GameSaveShowData>, GameSystemDefine::SAVEDATA_COUNT>& GetSaveInfoList() const {
    return m_mainData.SaveDataNameList;
  }
  // None for an empty slot or an index outside 0 to 99.
  std::optional<GameSaveShowData> GetSaveInfo(int index) const;
  std::vector<std::int32_t> GetSaveDataIndexList() const;
  void UpdateSaveShowDataList(int) {}
  // "{y}/{m}/{d} {h}:{mm}": no leading zeros but the minute's.
  static std::string FormatDate(int year, int month, int day, int hour, int minute);
  // The local date of `secondsSince1970` in that form.
  static std::string LocalDate(std::int64_t secondsSince1970);

  // ---- settings
  GameMenuSetting* GetGameMenuSetting() { return m_mainData.SettingData ? &*m_mainData.SettingData : nullptr; }
  // SettingData becomes a deep copy (typing speed at least 1).
  void SetGameMenuSetting(const GameMenuSetting& settingdata);

  // ---- main flags
  void AddMainFlagData(std::string_view key, int value) { FlagDic.insert_or_assign(std::string(key), value); }
  // -1 when absent.
  int GetMainFlagData(std::string_view key) const;
  // Hands the flag map itself to "UpdateMainPermanentDataValue" when the scripts define it.
  void UpdateAllPersistenceFlag();

  // ---- choices of the current function
  void AddSelectionState(int selindex, int stateindex);
  bool HasSelectionState(int selindex, int stateindex) const;

  // ---- player name
  const std::string& GetPlayerName() const { return PlayerName; }
  void UpdatePlayerName(std::string_view name) { PlayerName = std::string(name); }

  // ---- unlock lists: each unlock appends the id once
  void UnlockBGM(std::uint32_t id) { AddOnce(m_mainData.UnlockBgmList, id); }
  bool isBGMUnlock(std::uint32_t id) const { return Contains(m_mainData.UnlockBgmList, id); }
  void UnlockMovie(std::uint32_t id) { AddOnce(m_mainData.UnlockMovieList, id); }
  bool IsMovieUnlock(std::uint32_t id) const { return Contains(m_mainData.UnlockMovieList, id); }
  void UnlockCG(std::uint32_t id) { AddOnce(m_mainData.UnlockCgList, id); }
  bool IsCGUnlock(std::uint32_t id) const { return Contains(m_mainData.UnlockCgList, id); }
  void UnlockDictionryItem(std::uint32_t id) { AddOnce(m_mainData.UnlockDicList, id); }
  bool IsDictionaryItemUnlock(std::uint32_t id) const { return Contains(m_mainData.UnlockDicList, id); }
  void UnlockDictionaryNewItem(std::uint32_t id) { AddOnce(m_mainData.UnlockDicNewList, id); }
  bool IsDictionaryNewItemUnlock(std::uint32_t id) const { return Contains(m_mainData.UnlockDicNewList, id); }
  // Moves the id from the new list to the opened list; false (nothing
  // changed) when the new list does not hold it.
  bool TransferDictionaryNewItemToItem(std::uint32_t id);

  const std::vector<std::uint32_t>& UnlockBgmList() const { return m_mainData.UnlockBgmList; }
  const std::vector<std::uint32_t>& UnlockMovieList() const { return m_mainData.UnlockMovieList; }

  // The record itself (tests, benchmarks, the facade).
  GameMainData& Data() { return m_mainData; }
  const GameMainData& Data() const { return m_mainData; }

  // The current story function's key; the wiring sets it.
  std::function<std::string()> CurrentFunctionKey;

 private:
  static bool Contains(const std::vector<std::uint32_t>& list, std::uint32_t id);
  static void AddOnce(std::vector<std::uint32_t>& list, std::uint32_t id) {
    if (!Contains(list, id)) list.push_back(id);
  }
  std::string FunctionKey() const { return CurrentFunctionKey ? CurrentFunctionKey() : std::string("_"); }
  std::string ChoiceKey(int selindex, int stateindex) const;

  GameMainData m_mainData;

 public:
  // The record's main flags and player name under their own names; they
  // stay bound to the record when a read replaces its contents.
  std::map<std::string, int>& FlagDic = m_mainData.FlagDic;
  std::string& PlayerName = m_mainData.PlayerName;
};

}  // namespace avg
