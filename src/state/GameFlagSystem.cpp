/*
 * Keeps an optional map of save flags and two lists of flag names taken from the flag table.
 * Reading, replacing and clearing the map all end in the UpdateGameSaveDataFlagDic without
 * arguments, which passes the member map to Lua; AddSaveDataFlag changes the map without that
 * call. Writing and reading share one layout, so a change to either needs the same change in the
 * other.
 */
#include "src/state/GameFlagSystem.h"

#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"

namespace avg {

void GameFlagSystem::InitFlagList() {
  if (DB_Manager* db = GameRegistry::Get<DB_Manager>()) {
    InitFlagList(db->GameFlagDB);
    return;
  }
  // Names from an earlier fill must not outlive this one, so the lists are emptied here too.
  m_GameMainDataFlagList.clear();
  m_GameSaveDataFlagList.clear();
  Log::Error("No data tables to read the flag names from; both flag lists stay empty");
}

void GameFlagSystem::InitFlagList(const T_DB<S_GameFlag_DB>& table) {
  m_GameMainDataFlagList.clear();
  m_GameSaveDataFlagList.clear();
  // The table keeps its rows in id order, which is its order.
  for (const auto& [id, row] : table.DataDictionary()) {
    if (row.FlagType == ENUM_FLAG_TYPE::Global)
      m_GameMainDataFlagList.push_back(row.FlagName.str());
    else if (row.FlagType == ENUM_FLAG_TYPE::SaveData)
      m_GameSaveDataFlagList.push_back(row.FlagName.str());
  }
}

void GameFlagSystem::AddSaveDataFlag(std::string_view key, int value) {
  if (!m_GameSaveDataFlagDic) m_GameSaveDataFlagDic.emplace();
  m_GameSaveDataFlagDic->insert_or_assign(std::string(key), value);
  Log::Warning("SaveDataFlag is Add, key is {0},value is {1}", key, value);
}

void GameFlagSystem::WriteSaveDataFlag(GameDataWriter& writer) const {
  if (!m_GameSaveDataFlagDic) {
    writer.WriteInt32(0);
    return;
  }
  writer.WriteCount(m_GameSaveDataFlagDic->size());
  for (const auto& [name, value] : *m_GameSaveDataFlagDic) {
    writer.WriteString(name);
    writer.WriteInt32(value);
  }
}

void GameFlagSystem::ReadSaveDataFlag(GameDataReader& reader) {
  // The smallest pair is an empty name (one length byte) and its int32, so a
  // count larger than the bytes left could hold is refused before anything
  // is allocated.
  const std::size_t count = reader.ReadCount(1 + 4);
  // Pairs go into a local map so that a throw partway leaves the member as it was; a name that
  // occurs twice keeps its later value.
  FlagMap flags;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = reader.ReadString();
    const int value = reader.ReadInt32();
    flags.insert_or_assign(std::move(name), value);
  }
  m_GameSaveDataFlagDic = std::move(flags);
  // Must follow the assignment, because the call passes on whatever the member holds now.
  UpdateGameSaveDataFlagDic();
}

void GameFlagSystem::UpdateGameSaveDataFlagDic() {
  if (!m_GameSaveDataFlagDic) return;
  if (LuaModule* lua = LuaModule::Instance()) lua->CallWithFlagMap("UpdateSavePermanentDataValue", *m_GameSaveDataFlagDic);
}

void GameFlagSystem::UpdateGameSaveDataFlagDic(const FlagMap& data) {
  // DeepCopyData finishes its copy before the assignment starts, so data may even be the map this
  // object already holds.
  m_GameSaveDataFlagDic = DeepCopyData(&data);
  UpdateGameSaveDataFlagDic();
}

void GameFlagSystem::ClearGameSaveDataFlagDic() {
  if (!m_GameSaveDataFlagDic) return;
  // Emptied, not reset: without a map the update below would return early and the scripts would
  // not receive the empty set.
  m_GameSaveDataFlagDic->clear();
  UpdateGameSaveDataFlagDic();
}

}  // namespace avg
