#pragma once
// The data-table store: one table per row class, filled once at start-up
// from the table files (one preload step per file, in load order) and
// read-only afterwards. The registry creates the single instance. The
// loaded tables come from the one list in DBTableFiles.h.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Format.h"
#include "src/assets/loaders/BinaryBuffer.h"
#include "src/assets/tables/DBTableFiles.h"
#include "src/assets/tables/S_GameFlag_DB.h"
#include "src/assets/tables/T_DB.h"
#include "src/core/Log.h"

namespace avg {

class DB_Manager {
 public:
  DB_Manager() { InitDBList(); }
  DB_Manager(const DB_Manager&) = delete;
  DB_Manager& operator=(const DB_Manager&) = delete;

  T_DB<S_GameFlag_DB> GameFlagDB;  // never loaded: it has no file and no place in the list
  // One T_DB<Row> member per loaded table, named as in the list
  // (RoleDataDB, SoundResourceDB, ..., SaveInfoDB).
#define AVG_DB_TABLE_MEMBER(Row, Member, File) T_DB<Row> Member;
  AVG_DB_TABLES(AVG_DB_TABLE_MEMBER)
#undef AVG_DB_TABLE_MEMBER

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
  // record count, then that many records, into one array of rows whose texts
  // sit in the table's text store. A record that does not fit ends the
  // decoding with an error; the rows before it stay. Empty bytes or a count
  // below 1 give no rows and no message.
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
#define AVG_DB_TABLE_PICK(R, Member, File) else if constexpr (std::is_same_v<Row, R>) return Member;
  AVG_DB_TABLES(AVG_DB_TABLE_PICK)
#undef AVG_DB_TABLE_PICK
  else static_assert(sizeof(Row) == 0, "no table holds this row class");
}

template <typename Row>
void DB_Manager::ConvertData(T_DB<Row>& table, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  BinaryBuffer buffer(bytes);
  const std::int32_t count = buffer.ReadInt();
  if (buffer.Failed()) {
    Log::Plain::Error(engine::Format("{0}: the table data ends inside its record count ({1} bytes)", Row::ClassName,
                                     bytes.size()));
    return;
  }
  if (count <= 0) {
    buffer.Close();
    return;
  }
  // Every record takes some bytes, so the bytes left cap the rows a count
  // can ask room for (one more holds the record that fails to read).
  TableRowMinBytes least;
  Row().Columns(least);
  const std::size_t fit = buffer.Remaining() / std::max<std::size_t>(1, least.bytes) + 1;
  const std::size_t rows = std::min(static_cast<std::size_t>(count), fit);
  // Rows and texts in one allocation.
  typename T_DB<Row>::Batch batch(table, rows, least.TextRoom(rows, buffer.Remaining()));
  TableRowReader reader(buffer, &batch.Texts());
  std::int32_t read = 0;
  for (; read < count; ++read) {
    Row& row = batch.Add();
    row.Columns(reader);
    if (buffer.Failed()) {
      batch.DropLast();
      break;
    }
    if constexpr (requires { row.OnParseFinished(); }) row.OnParseFinished();
  }
  // Duplicates are logged as the rows are indexed, before the damage.
  batch.Finish();
  if (read < count)
    Log::Plain::Error(engine::Format("{0}: record {1} of {2} is damaged ({3}); {1} records read, the rest dropped",
                                     Row::ClassName, read, count, BinaryBuffer::FaultText(buffer.GetFault())));
  buffer.Close();
}

}  // namespace avg
