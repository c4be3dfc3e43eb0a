#pragma once
// A movie file.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_MovieResource_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_MovieResource_DB";

  std::uint32_t id = 0;
  TableText MovieName;
  TableText MoviePath;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("MovieName", MovieName);
    v.Str("MoviePath", MoviePath);
  }
};

}  // namespace avg
