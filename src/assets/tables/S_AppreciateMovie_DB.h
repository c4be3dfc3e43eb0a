#pragma once
// A movie of the movie gallery (its movie is a row of the movie table).
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_AppreciateMovie_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_AppreciateMovie_DB";

  std::uint32_t id = 0;
  TableText PicOnName;
  TableText PicOffName;
  std::uint32_t MovieID = 0;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("PicOnName", PicOnName);
    v.Str("PicOffName", PicOffName);
    v.U32("MovieID", MovieID);
  }
};

}  // namespace avg
