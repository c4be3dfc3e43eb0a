#pragma once
// The data tables, written once: AVG_DB_TABLES below lists each loaded table
// with its row class, the DB_Manager member that holds it and its file, in
// load order (the order of the start-up preload steps and of the loading
// bar). The store's members, its Table<Row>() lookup, its preload steps and
// the table writer's files are all made from this list, so a table is added
// by one line here (with the #include of its row class).
#include <algorithm>
#include <array>
#include <concepts>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"

#include "src/assets/tables/S_AppreciateCGType_DB.h"
#include "src/assets/tables/S_AppreciateCG_DB.h"
#include "src/assets/tables/S_AppreciateMovie_DB.h"
#include "src/assets/tables/S_AppreciateMusic_DB.h"
#include "src/assets/tables/S_CommonText_DB.h"
#include "src/assets/tables/S_CutInResource_DB.h"
#include "src/assets/tables/S_DictionaryHighLightText_DB.h"
#include "src/assets/tables/S_DictionaryResource_DB.h"
#include "src/assets/tables/S_DictionaryType_DB.h"
#include "src/assets/tables/S_EffectResource_DB.h"
#include "src/assets/tables/S_FeelingSelkRole_DB.h"
#include "src/assets/tables/S_FeelingSelk_DB.h"
#include "src/assets/tables/S_ImageResource_DB.h"
#include "src/assets/tables/S_MarchingSelkChapterDetail_DB.h"
#include "src/assets/tables/S_MarchingSelkChapter_DB.h"
#include "src/assets/tables/S_MovieResource_DB.h"
#include "src/assets/tables/S_RoleData_DB.h"
#include "src/assets/tables/S_RoleEmotion_DB.h"
#include "src/assets/tables/S_RoleState_DB.h"
#include "src/assets/tables/S_SaveInfo_DB.h"
#include "src/assets/tables/S_SelectRole_DB.h"
#include "src/assets/tables/S_SettingDefault_DB.h"
#include "src/assets/tables/S_SoundResource_DB.h"
#include "src/assets/tables/S_VoiceResource_DB.h"

// X(row class, DB_Manager member, file name), in load order. A table file is
// the text asset of its name in the bundle "bytefile/<file name>".
#define AVG_DB_TABLES(X)                                                                          \
  X(S_RoleData_DB, RoleDataDB, "roledata")                                                        \
  X(S_RoleState_DB, RoleStateDB, "rolestatedata")                                                 \
  X(S_EffectResource_DB, EffectResourceDB, "effectresourcesdata")                                 \
  X(S_RoleEmotion_DB, RoleEmotionDB, "roleemotiondata")                                           \
  X(S_ImageResource_DB, ImageResourceDB, "imagedata")                                             \
  X(S_SoundResource_DB, SoundResourceDB, "sounddata")                                             \
  X(S_VoiceResource_DB, VoiceResourceDB, "voicedata")                                             \
  X(S_SelectRole_DB, SelectRoleDB, "selectrole")                                                  \
  X(S_DictionaryResource_DB, DictionaryResourceDB, "cidian")                                      \
  X(S_DictionaryType_DB, DictionaryTypeDB, "dictionarytypedata")                                  \
  X(S_AppreciateMusic_DB, AppreciateMusicDB, "appreciatemusicdata")                               \
  X(S_AppreciateMovie_DB, AppreciateMovieDB, "appreciatemoviedata")                               \
  X(S_AppreciateCGType_DB, AppreciateCGTypeDB, "appreciatecgtypedata")                            \
  X(S_AppreciateCG_DB, AppreciateCGDB, "appreciatecgdata")                                        \
  X(S_SettingDefault_DB, SettingDefaultDB, "settingdefaultdata")                                  \
  X(S_MovieResource_DB, MovieResourceDB, "movieresourcedata")                                     \
  X(S_CutInResource_DB, CutInResourceDB, "cutindata")                                             \
  X(S_CommonText_DB, CommonTextDB, "uitextdata")                                                  \
  X(S_DictionaryHighLightText_DB, DicHighLightTextDB, "cidianhighlighttext")                      \
  X(S_FeelingSelk_DB, FeelingSelkDB, "selkduishilufeelingdata")                                   \
  X(S_FeelingSelkRole_DB, FeelingSelkRoleDB, "selkduishiluroleicondata")                          \
  X(S_MarchingSelkChapter_DB, MarchingSelkChapterDB, "marchingselkchapterdata")                   \
  X(S_MarchingSelkChapterDetail_DB, MarchingSelkChapterDetailDB, "marchingselkchapterdetaildata") \
  X(S_SaveInfo_DB, SaveInfoDB, "saveinfodata")

namespace avg {

// What the store, the reader and the writer need of a row class: an id and
// a Read (IBaseDB), a class name for the log lines, and a column list that
// TableRowReader can walk.
template <typename Row>
concept TableRowClass = std::derived_from<Row, IBaseDB> && std::default_initializable<Row> &&
                        requires(Row& row, const Row& constRow, TableRowReader& reader, BinaryBuffer& buffer) {
                          { Row::ClassName } -> std::convertible_to<std::string_view>;
                          { constRow.GetGUID() } -> std::same_as<std::uint32_t>;
                          row.Read(buffer);
                          row.Columns(reader);
                        };

// A listed table's facts by row class. A row class that is not in the list
// has no entry (the primary template stays undefined), so asking for its
// file does not compile.
template <typename Row>
struct DBTableEntry;

#define AVG_DB_TABLE_ENTRY(Row, Member, File)                                                 \
  template <>                                                                                 \
  struct DBTableEntry<Row> {                                                                  \
    static_assert(TableRowClass<Row>, #Row " needs IBaseDB, a ClassName and a Columns list"); \
    static constexpr std::string_view file = File;                                            \
  };
AVG_DB_TABLES(AVG_DB_TABLE_ENTRY)
#undef AVG_DB_TABLE_ENTRY

// The file a row class's table loads from.
template <typename Row>
inline constexpr std::string_view TableFileName = DBTableEntry<Row>::file;

// The file names in load order.
#define AVG_DB_TABLE_FILE(Row, Member, File) std::string_view(File),
inline constexpr std::array kTableFiles{AVG_DB_TABLES(AVG_DB_TABLE_FILE)};
#undef AVG_DB_TABLE_FILE

inline constexpr int kTableFileCount = static_cast<int>(kTableFiles.size());
// The game ships 24 tables; a line lost from the list (or one too many)
// stops the build here rather than leaving a table empty at run time.
static_assert(kTableFileCount == 24, "the table list should hold the 24 loaded tables");

namespace dbtables_detail {
consteval bool FileNamesAreDistinctAndSet() {
  for (std::size_t i = 0; i < kTableFiles.size(); ++i) {
    if (kTableFiles[i].empty()) return false;
    for (std::size_t j = i + 1; j < kTableFiles.size(); ++j)
      if (kTableFiles[i] == kTableFiles[j]) return false;
  }
  return true;
}
}  // namespace dbtables_detail
// Two tables on one file would load it twice and leave the other file unread.
static_assert(dbtables_detail::FileNamesAreDistinctAndSet(), "every table needs its own, non-empty file name");

// Calls f.template operator()<Row>() for each table, in load order; the
// file is TableFileName<Row>.
template <typename F>
void ForEachTableFile(F&& f) {
#define AVG_DB_TABLE_VISIT(Row, Member, File) f.template operator()<Row>();
  AVG_DB_TABLES(AVG_DB_TABLE_VISIT)
#undef AVG_DB_TABLE_VISIT
}

}  // namespace avg
