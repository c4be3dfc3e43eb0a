/*
 * Keeps one active play record in memory and moves play state between it and slot files. Saving
 * builds a separate record from the given node and hands its bytes to the writer; the active
 * record lends its player name and takes the slot's file name. Loading goes through ReadSlot,
 * which checks a record on its own before LoadData makes it the active one. Flag reads and writes
 * all pass through FlagDic, so they follow whichever node the active record holds.
 */
#include "src/state/GameSaveDataManager.h"

#include <span>
#include <utility>
#include <vector>

#include "src/core/Log.h"
#include "src/state/GameDataLoadAndCreate.h"

namespace avg {

void GameSaveDataManager::CreateEmptySaveData(std::string_view name) {
  auto record = std::make_unique<GameSaveData>();
  // An empty node rather than none: FlagDic then has a map to give, so flags can be set before any
  // line has been shown.
  record->NodeData = GameEmptyNode();
  if (!name.empty()) record->RoleName = std::string(name);
  m_saveData = std::move(record);
}

std::string GameSaveDataManager::SlotPath(std::string_view fileName) {
  return GameDataLoadAndCreate::DataPath() + "/" + std::string(fileName) + ".bytes";
}

std::optional<GameSaveShowData> GameSaveDataManager::SaveData(std::string_view fileName, const GameScriptNode& node,
                                                              int switchValue, std::uint64_t* ticket) {
  if (!m_saveData) {
    Log::Error("Save slot {0} is not written: no play is running", fileName);
    return std::nullopt;
  }
  GameSaveData record;
  record.FileName = std::string(fileName);
  record.RoleName = m_saveData->RoleName;
  record.NodeData = node;
  // Only the copy is changed; the caller's node keeps its flag. With "switch" at 3 and switchValue
  // 3, the file holds flag 0 and FlagSwitchValue 3. The lookup uses find so that a node without
  // the flag does not gain one.
  if (auto it = record.NodeData->FlagDic.find("switch"); it != record.NodeData->FlagDic.end()) it->second = 0;
  record.FlagSwitchValue = switchValue;
  std::string why;
  // Checked before any bytes are made, so a refused save leaves the slot's existing file
  // untouched.
  if (!record.IsLoadable(&why)) {
    Log::Error("Save slot {0} is not written: the line to save could not be loaded again ({1})", fileName, why);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  if (!GameDataLoadAndCreate::Serialise(GameSaveDataFile(record), bytes)) return std::nullopt;
  const std::uint64_t written = GameDataLoadAndCreate::SaveBytes(SlotPath(fileName), std::move(bytes));
  if (ticket) *ticket = written;
  // ReadSlot prefers a record in m_slotFiles over the file, so an entry left here would hide what
  // was just saved.
  if (auto staged = m_slotFiles.find(fileName); staged != m_slotFiles.end()) m_slotFiles.erase(staged);
  m_saveData->FileName = std::string(fileName);
  GameSaveShowData summary;
  summary.ConvertData(record, m_saveData->RoleName);
  return summary;
}

std::optional<GameSaveData> GameSaveDataManager::ReadSlot(std::string_view fileName, std::string* why) const {
  auto fail = [&](std::string reason) -> std::optional<GameSaveData> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // The staged record is copied and then meets the same IsLoadable check as a file; the entry in
  // the map is not altered.
  if (auto staged = m_slotFiles.find(fileName); staged != m_slotFiles.end()) {
    GameSaveData record = staged->second;
    record.FileName = std::string(fileName);
    if (!record.NodeData) record.NodeData = GameEmptyNode();
    std::string reason;
    if (!record.IsLoadable(&reason)) return fail(reason);
    return record;
  }
  std::optional<GameSaveData> adopted;
  std::string lastReason;
  const auto result = GameDataLoadAndCreate::LoadInto(
      SlotPath(fileName),
      [&](std::span<const std::uint8_t> bytes) {
        GameSaveData candidate;
        GameDataReader reader(bytes);
        candidate.Read(reader);
        std::string reason;
        // A whole file that cannot start a story is as useless as a torn
        // one: the backup is tried next.
        if (!candidate.IsLoadable(&reason)) throw GameDataReadError(reason, bytes.size());
        // Set only after the check has passed, so a main file that was refused leaves nothing
        // behind when the backup is read.
        adopted = std::move(candidate);
      },
      [] {});
  switch (result) {
    case GameDataLoadAndCreate::LoadResult::Main:
    case GameDataLoadAndCreate::LoadResult::Backup: break;
    case GameDataLoadAndCreate::LoadResult::NoFile: return fail("its file is missing");
    case GameDataLoadAndCreate::LoadResult::Defaults: return fail("its file and its backup are damaged");
    case GameDataLoadAndCreate::LoadResult::Folder: return fail(SlotPath(fileName) + " is a folder");
  }
  if (!adopted) return fail("its file could not be read");
  // The requested name wins: a file that calls itself "3" but is read as slot "5" comes back with
  // FileName "5".
  if (adopted->FileName != fileName) {
    Log::Warning("Save slot {0}: the file names itself \"{1}\"; it is taken as slot {0}", fileName, adopted->FileName);
    adopted->FileName = std::string(fileName);
  }
  return adopted;
}

bool GameSaveDataManager::LoadData(std::string_view fileName) {
  std::string why;
  std::optional<GameSaveData> record = ReadSlot(fileName, &why);
  if (!record) {
    Log::Error("Save slot {0} cannot be loaded: {1}; the game stays as it is", fileName, why);
    return false;
  }
  // Replacing the record destroys the old one, so pointers obtained earlier from GetSaveData or
  // FlagDic must not be used after a successful load.
  m_saveData = std::make_unique<GameSaveData>(std::move(*record));
  return true;
}

std::string GameSaveDataManager::GetRoleName() const { return m_saveData ? m_saveData->RoleName : std::string(); }

int GameSaveDataManager::GetFlagData(std::string_view key) const {
  // The result -1 also stands for a flag that was stored as -1; HasContainsFlag tells the two
  // apart.
  const std::map<std::string, int>* flags = FlagDic();
  if (!flags) return -1;
  auto it = flags->find(std::string(key));
  return it == flags->end() ? -1 : it->second;
}

void GameSaveDataManager::SetFlagData(std::string_view key, int value) {
  if (std::map<std::string, int>* flags = FlagDic()) (*flags)[std::string(key)] = value;
}

void GameSaveDataManager::ClearAllFlagData() {
  if (std::map<std::string, int>* flags = FlagDic()) flags->clear();
}

std::map<std::string, int>* GameSaveDataManager::FlagDic() const {
  if (!m_saveData || !m_saveData->NodeData) return nullptr;
  // Points into the active record itself, so writes through it change what the record holds, and
  // the pointer lasts no longer than that record.
  return &m_saveData->NodeData->FlagDic;
}

}  // namespace avg
