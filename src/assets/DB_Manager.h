#pragma once
// The data-table store: one table per row class, filled once at start-up
// from the table files (one preload step per file, in load order) and
// read-only afterwards. The registry creates the single instance.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "src/assets/BinaryBuffer.h"
#include "src/assets/DBTableFiles.h"
#include "src/assets/S_GameFlag_DB.h"
#include "src/assets/T_DB.h"

namespace avg {

class DB_Manager {
 public:
  DB_Manager() { InitDBList(); }
  DB_Manager(const DB_Manager&) = delete;
  DB_Manager& operator=(const DB_Manager&) = delete;

  T_DB<S_GameFlag_DB> GameFlagDB;  // never loaded: no file is queued for it
  T_DB<S_SaveInfo_DB> SaveInfoDB;
  T_DB<S_RoleData_DB> RoleDataDB;
  T_DB<S_RoleState_DB> RoleStateDB;
  T_DB<S_EffectResource_DB> EffectResourceDB;
  T_DB<S_RoleEmotion_DB> RoleEmotionDB;
  T_DB<S_ImageResource_DB> ImageResourceDB;
  T_DB<S_SoundResource_DB> SoundResourceDB;
  T_DB<S_VoiceResource_DB> VoiceResourceDB;
  T_DB<S_SelectRole_DB> SelectRoleDB;
  T_DB<S_DictionaryResource_DB> DictionaryResourceDB;
  T_DB<S_DictionaryType_DB> DictionaryTypeDB;
  T_DB<S_AppreciateMusic_DB> AppreciateMusicDB;
  T_DB<S_AppreciateMovie_DB> AppreciateMovieDB;
  T_DB<S_AppreciateCG_DB> AppreciateCGDB;
  T_DB<S_AppreciateCGType_DB> AppreciateCGTypeDB;
  T_DB<S_SettingDefault_DB> SettingDefaultDB;
  T_DB<S_MovieResource_DB> MovieResourceDB;
  T_DB<S_CutInResource_DB> CutInResourceDB;
  T_DB<S_CommonText_DB> CommonTextDB;
  T_DB<S_DictionaryHighLightText_DB> DicHighLightTextDB;
  T_DB<S_FeelingSelkRole_DB> FeelingSelkRoleDB;
  T_DB<S_FeelingSelk_DB> FeelingSelkDB;
  T_DB<S_MarchingSelkChapter_DB> MarchingSelkChapterDB;
  T_DB<S_MarchingSelkChapterDetail_DB> MarchingSelkChapterDetailDB;

  // The 24 loaded tables (GameFlagDB is not among them).
  int DBCount() {
    if (m_dbList.empty()) InitDBList();
    return static_cast<int>(m_dbList.size());
  }
  // At the registry's creation: queues the 24 table loads.
  void PreLoad() { InitData(); }
  // Queues one table-file step per table, in load order, on the start-up
  // preload queue.
  void InitData();
  void Release() {}

  // The table of a row class.
  template <typename Row>
  T_DB<Row>& Table();

  // Decodes one table file into `table` (which is not cleared first): the
  // record count, then that many records. A record that does not fit ends
  // the decoding with an error; the rows before it stay. Empty bytes or a
  // count below 1 give no rows and no message.
  template <typename Row>
  static void ConvertData(T_DB<Row>& table, std::span<const std::uint8_t> bytes);

 private:
  void InitDBList();
  template <typename Row>
  void LoadData(std::string_view fileName, T_DB<Row>& table);

  std::vector<I_DBDict*> m_dbList;
};

template <typename Row>
T_DB<Row>& DB_Manager::Table() {
  if constexpr (std::is_same_v<Row, S_GameFlag_DB>) return GameFlagDB;
  else if constexpr (std::is_same_v<Row, S_SaveInfo_DB>) return SaveInfoDB;
  else if constexpr (std::is_same_v<Row, S_RoleData_DB>) return RoleDataDB;
  else if constexpr (std::is_same_v<Row, S_RoleState_DB>) return RoleStateDB;
  else if constexpr (std::is_same_v<Row, S_EffectResource_DB>) return EffectResourceDB;
  else if constexpr (std::is_same_v<Row, S_RoleEmotion_DB>) return RoleEmotionDB;
  else if constexpr (std::is_same_v<Row, S_ImageResource_DB>) return ImageResourceDB;
  else if constexpr (std::is_same_v<Row, S_SoundResource_DB>) return SoundResourceDB;
  else if constexpr (std::is_same_v<Row, S_VoiceResource_DB>) return VoiceResourceDB;
  else if constexpr (std::is_same_v<Row, S_SelectRole_DB>) return SelectRoleDB;
  else if constexpr (std::is_same_v<Row, S_DictionaryResource_DB>) return DictionaryResourceDB;
  else if constexpr (std::is_same_v<Row, S_DictionaryType_DB>) return DictionaryTypeDB;
  else if constexpr (std::is_same_v<Row, S_AppreciateMusic_DB>) return AppreciateMusicDB;
  else if constexpr (std::is_same_v<Row, S_AppreciateMovie_DB>) return AppreciateMovieDB;
  else if constexpr (std::is_same_v<Row, S_AppreciateCG_DB>) return AppreciateCGDB;
  else if constexpr (std::is_same_v<Row, S_AppreciateCGType_DB>) return AppreciateCGTypeDB;
  else if constexpr (std::is_same_v<Row, S_SettingDefault_DB>) return SettingDefaultDB;
  else if constexpr (std::is_same_v<Row, S_MovieResource_DB>) return MovieResourceDB;
  else if constexpr (std::is_same_v<Row, S_CutInResource_DB>) return CutInResourceDB;
  else if constexpr (std::is_same_v<Row, S_CommonText_DB>) return CommonTextDB;
  else if constexpr (std::is_same_v<Row, S_DictionaryHighLightText_DB>) return DicHighLightTextDB;
  else if constexpr (std::is_same_v<Row, S_FeelingSelkRole_DB>) return FeelingSelkRoleDB;
  else if constexpr (std::is_same_v<Row, S_FeelingSelk_DB>) return FeelingSelkDB;
  else if constexpr (std::is_same_v<Row, S_MarchingSelkChapter_DB>) return MarchingSelkChapterDB;
  else if constexpr (std::is_same_v<Row, S_MarchingSelkChapterDetail_DB>) return MarchingSelkChapterDetailDB;
  else static_assert(sizeof(Row) == 0, "no table holds this row class");
}

template <typename Row>
void DB_Manager::ConvertData(T_DB<Row>& table, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  BinaryBuffer buffer(bytes);
  const std::int32_t count = buffer.ReadInt();
  if (buffer.Failed()) {
    engine::Log::Error(engine::Format("{0}: the table data ends inside its record count ({1} bytes)", Row::ClassName,
                                      bytes.size()));
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    Row row;
    row.Read(buffer);
    if (buffer.Failed()) {
      engine::Log::Error(engine::Format("{0}: record {1} of {2} is damaged ({3}); {1} records read, the rest dropped",
                                        Row::ClassName, i, count, BinaryBuffer::FaultText(buffer.GetFault())));
      break;
    }
    table.Insert(std::move(row));
  }
  buffer.Close();
}

}  // namespace avg
