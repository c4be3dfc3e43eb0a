/*
 * Works on one in-memory GameMainData record: loads it, tracks reading progress, and keeps slot
 * summaries, settings, flags, choices and unlock ids. Progress and choice entries go under
 * FunctionKey, asked for afresh at each call, so the story function current at that moment decides
 * which entry is meant. UpdateReadState moves a function from TextReadDic to TextStateDic when it
 * is finished, and it alone among the methods defined here saves the record; other changes stay in
 * memory until a save is requested.
 */
#include "src/state/GameMainDataManager.h"

#include <algorithm>
#include <ctime>

#include "src/core/Log.h"
#include "src/core/LuaModule.h"

namespace avg {

GameDataLoadAndCreate::LoadResult GameMainDataManager::InitData() {
  // Without this reset, a load that finds no file could leave the previous contents in place.
  m_mainData = GameMainData{};
  const GameDataLoadAndCreate::LoadResult read = LoadMainData();
  // Runs whatever the load gave, so the scripts also receive the flags of a fresh record.
  UpdateAllPersistenceFlag();
  return read;
}

GameDataLoadAndCreate::LoadResult GameMainDataManager::LoadMainData() {
  return GameDataLoadAndCreate::Load(m_mainData);
}

void GameMainDataManager::AddReadTextNum(int num) {
  const std::string key = FunctionKey();
  // Having an entry in TextStateDic is enough to stop the tracking, whatever its value.
  if (m_mainData.TextStateDic.contains(key)) return;
  // Starts at -1, the value GetReadTextNum gives for no entry, so that talk index 0 counts as
  // progress. After calls with 0, 3 and 2 the entry holds 3.
  auto [it, added] = m_mainData.TextReadDic.try_emplace(key, -1);
  if (it->second < num) it->second = num;
}

int GameMainDataManager::GetReadTextNum() const {
  auto it = m_mainData.TextReadDic.find(FunctionKey());
  return it == m_mainData.TextReadDic.end() ? -1 : it->second;
}

bool GameMainDataManager::GetReadTextState() const {
  auto it = m_mainData.TextStateDic.find(FunctionKey());
  return it != m_mainData.TextStateDic.end() && it->second;
}

void GameMainDataManager::UpdateReadState() {
  const std::string key = FunctionKey();
  auto it = m_mainData.TextStateDic.find(key);
  // Leaving here spares a file write each time a finished function is played again.
  if (it != m_mainData.TextStateDic.end() && it->second) return;
  RemoveReadTextNum(key);
  AddReadTextState(key, true);
  SaveMainData();
}

void GameMainDataManager::AddReadTextState(std::string_view funcname, bool state) {
  m_mainData.TextStateDic.try_emplace(std::string(funcname), state);
}

void GameMainDataManager::RemoveReadTextNum(std::string_view funcname) {
  auto it = m_mainData.TextReadDic.find(std::string(funcname));
  if (it != m_mainData.TextReadDic.end()) m_mainData.TextReadDic.erase(it);
}

// For example, 2000, 1, 2, 3, 4 gives "2000/1/2 3:04".
std::string GameMainDataManager::FormatDate(int year, int month, int day, int hour, int minute) {
  return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day) + " " +
         std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute);
}

std::string GameMainDataManager::LocalDate(std::int64_t secondsSince1970) {
  const std::time_t when = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  localtime_r(&when, &local);
  // tm_year counts from 1900 and tm_mon from 0, so a stored 100 and 0 become year 2000 and month
  // 1.
  return FormatDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

void GameMainDataManager::AddSaveInfo(int index, GameSaveShowData showdata) {
  if (index < 0 || index >= GameSystemDefine::SAVEDATA_COUNT) {
    Log::Error("Save slot {0} does not exist (0 to {1}); its summary is not kept", index, GameSystemDefine::SAVEDATA_COUNT - 1);
    return;
  }
  // Date and Index are overwritten whatever the caller put there, which keeps the stored Index
  // equal to the slot's position.
  showdata.Date = LocalDate(static_cast<std::int64_t>(std::time(nullptr)));
  showdata.Index = index;
  m_mainData.SaveDataNameList[static_cast<std::size_t>(index)] = std::move(showdata);
}

std::optional<GameSaveShowData> GameMainDataManager::GetSaveInfo(int index) const {
  if (index < 0 || index >= GameSystemDefine::SAVEDATA_COUNT) return std::nullopt;
  return m_mainData.SaveDataNameList[static_cast<std::size_t>(index)];
}

std::vector<std::int32_t> GameMainDataManager::GetSaveDataIndexList() const {
  std::vector<std::int32_t> indices;
  // Gives the Index stored in each summary, in slot order, and passes over empty slots.
  for (const std::optional<GameSaveShowData>& slot : m_mainData.SaveDataNameList)
    if (slot) indices.push_back(slot->Index);
  return indices;
}

void GameMainDataManager::SetGameMenuSetting(const GameMenuSetting& settingdata) {
  GameMenuSetting copy = settingdata.DeepCopy();
  // The clamp works on the copy, which is complete before SettingData is assigned, so the caller
  // may pass the very object GetGameMenuSetting returned.
  copy.TextSpeed = GameMenuSetting::ClampTextSpeed(copy.TextSpeed);
  m_mainData.SettingData = std::move(copy);
}

int GameMainDataManager::GetMainFlagData(std::string_view key) const {
  auto it = FlagDic.find(std::string(key));
  return it == FlagDic.end() ? -1 : it->second;
}

void GameMainDataManager::UpdateAllPersistenceFlag() {
  if (LuaModule* lua = LuaModule::Instance()) lua->CallWithFlagMap("UpdateMainPermanentDataValue", FlagDic);
}

// Under the function key "s_f", selindex 1 and stateindex 2 give "s_f_1_2".
std::string GameMainDataManager::ChoiceKey(int selindex, int stateindex) const {
  return FunctionKey() + "_" + std::to_string(selindex) + "_" + std::to_string(stateindex);
}

void GameMainDataManager::AddSelectionState(int selindex, int stateindex) {
  m_mainData.SelectionStateList.push_back(ChoiceKey(selindex, stateindex));
}

bool GameMainDataManager::HasSelectionState(int selindex, int stateindex) const {
  const std::string key = ChoiceKey(selindex, stateindex);
  return std::find(m_mainData.SelectionStateList.begin(), m_mainData.SelectionStateList.end(), key) !=
         m_mainData.SelectionStateList.end();
}

bool GameMainDataManager::TransferDictionaryNewItemToItem(std::uint32_t id) {
  auto it = std::find(m_mainData.UnlockDicNewList.begin(), m_mainData.UnlockDicNewList.end(), id);
  if (it == m_mainData.UnlockDicNewList.end()) return false;
  // AddOnce touches only UnlockDicList, so the iterator into UnlockDicNewList is still valid for
  // the erase below. An id that was already opened is not added twice.
  AddOnce(m_mainData.UnlockDicList, id);
  m_mainData.UnlockDicNewList.erase(it);
  return true;
}

bool GameMainDataManager::Contains(const std::vector<std::uint32_t>& list, std::uint32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace avg
