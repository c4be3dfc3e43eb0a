#pragma once
// Reads one record into a row. Each row class lists its columns once, in
// file order, in a template `Columns(visitor)`; this visitor turns that list
// into reads and the table writer (tools/tables) turns the same list into
// writes, so the two cannot disagree about a table's layout.
//
// Column kinds a row may list, with what the reader stores:
//   U32, I32, F32, Str      the value as it is
//   Enum                    an i32 as the enumeration
//   Bool                    an i32, true when not 0
//   Scaled                  an i32 divided by a float divisor; with
//                           ZeroIsOne a result of 0 is stored as 1
//   Tenths                  an i32 divided by 10, dropping the remainder
//                           toward zero (-15 gives -1)
//   IntText                 an i32 kept as its decimal text ("-12")
//   F32Both                 one f32 stored into two fields
//   CountedU32              an i32 count, then that many u32 (none when the
//                           count is 0 or negative)
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/assets/loaders/BinaryBuffer.h"

namespace avg {

enum class ScaledZero { Keep, IsOne };

class TableRowReader {
 public:
  explicit TableRowReader(BinaryBuffer& buffer) : b_(buffer) {}

  void U32(std::string_view, std::uint32_t& field) { field = b_.ReadUInt(); }
  void I32(std::string_view, std::int32_t& field) { field = b_.ReadInt(); }
  void F32(std::string_view, float& field) { field = b_.ReadFloat(); }
  void Str(std::string_view, std::string& field) { b_.ReadString(field); }
  template <typename E>
  void Enum(std::string_view, E& field) {
    field = static_cast<E>(b_.ReadInt());
  }
  void Bool(std::string_view, bool& field) { field = b_.ReadInt() != 0; }
  void Scaled(std::string_view, float& field, float divisor, ScaledZero zero = ScaledZero::Keep) {
    field = static_cast<float>(b_.ReadInt()) / divisor;
    if (zero == ScaledZero::IsOne && field == 0.0f) field = 1.0f;
  }
  void Tenths(std::string_view, std::int32_t& field) { field = b_.ReadInt() / 10; }
  void IntText(std::string_view, std::string& field) {
    char text[12];
    auto [end, ec] = std::to_chars(text, text + sizeof text, b_.ReadInt());
    (void)ec;  // twelve characters hold every 32-bit value
    field.assign(text, end);
  }
  void F32Both(std::string_view, float& first, float& second) { first = second = b_.ReadFloat(); }
  void CountedU32(std::string_view, std::int32_t& count, std::string_view, std::vector<std::uint32_t>& list) {
    count = b_.ReadInt();
    list.clear();
    if (b_.Failed() || count <= 0) return;
    // A count the remaining bytes cannot hold fails before anything is reserved.
    if (!b_.Has(static_cast<std::size_t>(count) * 4)) return;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) list.push_back(b_.ReadUInt());
  }

 private:
  BinaryBuffer& b_;
};

// Row::Read for any row class with a Columns template.
template <typename Row>
void ReadColumns(Row& row, BinaryBuffer& buffer) {
  TableRowReader reader(buffer);
  row.Columns(reader);
}

}  // namespace avg
