#pragma once
// Reads one record into a row. Each row class lists its columns once, in
// file order, in a template `Columns(visitor)`; this visitor turns that list
// into reads and the table writer (tools/tables) turns the same list into
// writes, so the two cannot disagree about a table's layout.
//
// Column kinds a row may list, with what the reader stores:
//   U32, I32, F32, Str      the value as it is (Str into a TableText)
//   Enum                    an i32 as the enumeration
//   Bool                    an i32, true when not 0
//   Scaled                  an i32 divided by a float divisor; with
//                           ZeroIsOne a result of 0 is stored as 1
//   Tenths                  an i32 divided by 10, dropping the remainder
//                           toward zero (-15 gives -1)
//   IntText                 an i32 kept as its decimal text ("-12", a TableText)
//   F32Both                 one f32 stored into two fields
//   CountedU32              an i32 count, then that many u32 (none when the
//                           count is 0 or negative), into a TableIds
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/assets/loaders/BinaryBuffer.h"
#include "src/assets/tables/TableText.h"

namespace avg {

enum class ScaledZero { Keep, IsOne };

class TableRowReader {
 public:
  // Texts are owned by the row unless a store is given; then they are kept
  // in the store and the row borrows them (the table's decoding path).
  explicit TableRowReader(BinaryBuffer& buffer, TableTextStore* store = nullptr) : b_(buffer), store_(store) {}

  AVG_TABLE_READ void U32(std::string_view, std::uint32_t& field) { field = b_.ReadUInt(); }
  AVG_TABLE_READ void I32(std::string_view, std::int32_t& field) { field = b_.ReadInt(); }
  AVG_TABLE_READ void F32(std::string_view, float& field) { field = b_.ReadFloat(); }
  AVG_TABLE_READ void Str(std::string_view, TableText& field) {
    std::string_view text;
    b_.ReadStringView(text);
    Keep(field, text);
  }
  template <typename E>
  AVG_TABLE_READ void Enum(std::string_view, E& field) {
    field = static_cast<E>(b_.ReadInt());
  }
  AVG_TABLE_READ void Bool(std::string_view, bool& field) { field = b_.ReadInt() != 0; }
  AVG_TABLE_READ void Scaled(std::string_view, float& field, float divisor, ScaledZero zero = ScaledZero::Keep) {
    field = static_cast<float>(b_.ReadInt()) / divisor;
    if (zero == ScaledZero::IsOne && field == 0.0f) field = 1.0f;
  }
  AVG_TABLE_READ void Tenths(std::string_view, std::int32_t& field) { field = b_.ReadInt() / 10; }
  AVG_TABLE_READ void IntText(std::string_view, TableText& field) {
    // Twelve characters hold every 32-bit value; the text is copied in
    // fixed-size moves of up to 32 bytes, so the buffer has that room.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + 12, b_.ReadInt());
    (void)ec;
    Keep(field, std::string_view(text, static_cast<std::size_t>(end - text)));
  }
  AVG_TABLE_READ void F32Both(std::string_view, float& first, float& second) { first = second = b_.ReadFloat(); }
  void CountedU32(std::string_view, std::int32_t& count, std::string_view, TableIds& list) {
    count = b_.ReadInt();
    list = TableIds();
    if (b_.Failed() || count <= 0) return;
    // A count the remaining bytes cannot hold fails before anything is reserved.
    if (!b_.Has(static_cast<std::size_t>(count) * 4)) return;
    const auto n = static_cast<std::size_t>(count);
    if (store_) {
      std::uint32_t* ids = store_->KeepIds(list, n);
      for (std::size_t i = 0; i < n; ++i) ids[i] = b_.ReadUInt();
      return;
    }
    std::vector<std::uint32_t> ids(n);
    for (std::uint32_t& id : ids) id = b_.ReadUInt();
    list = ids;
  }

 private:
  AVG_TABLE_READ void Keep(TableText& field, std::string_view text) {
    if (store_) store_->KeepInto(field, text);
    else field = text;
  }

  BinaryBuffer& b_;
  TableTextStore* store_;
};

// The fewest file bytes one record of a row class takes: four for every
// number column, one for every text (its length alone). A record count
// beyond the bytes left is capped by it before anything is reserved. Also
// counts the texts, which bound the room the rows' texts take.
class TableRowMinBytes {
 public:
  std::size_t bytes = 0;
  std::size_t texts = 0;        // text columns
  std::size_t numberTexts = 0;  // numbers kept as text
  std::size_t idLists = 0;      // counted id lists

  // Room enough for the texts of `rows` whole records read from `fileBytes`
  // bytes, when no text is longer than a one-byte length says (a longer one
  // takes room of its own): each file text becomes its bytes and a length
  // byte and a NUL, each number text at most eleven characters with both;
  // the ids of a list take their file bytes and up to 3 bytes of alignment.
  std::size_t TextRoom(std::size_t rows, std::size_t fileBytes) const {
    const std::size_t fixed = rows * (bytes - texts);
    if (fixed >= fileBytes) return 0;
    return fileBytes - fixed + rows * (texts + numberTexts * 13 + idLists * 3);
  }
  template <typename... A>
  void U32(A&&...) { bytes += 4; }
  template <typename... A>
  void I32(A&&...) { bytes += 4; }
  template <typename... A>
  void F32(A&&...) { bytes += 4; }
  template <typename... A>
  void Str(A&&...) {
    bytes += 1;
    ++texts;
  }
  template <typename... A>
  void Enum(A&&...) { bytes += 4; }
  template <typename... A>
  void Bool(A&&...) { bytes += 4; }
  template <typename... A>
  void Scaled(A&&...) { bytes += 4; }
  template <typename... A>
  void Tenths(A&&...) { bytes += 4; }
  template <typename... A>
  void IntText(A&&...) {
    bytes += 4;
    ++numberTexts;
  }
  template <typename... A>
  void F32Both(A&&...) { bytes += 4; }
  template <typename... A>
  void CountedU32(A&&...) {
    bytes += 4;
    ++idLists;
  }
};

// Row::Read for any row class with a Columns template: the row owns its texts.
template <typename Row>
void ReadColumns(Row& row, BinaryBuffer& buffer) {
  TableRowReader reader(buffer);
  row.Columns(reader);
}

}  // namespace avg
