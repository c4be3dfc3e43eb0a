#pragma once
// A common interface text ("|" marks a line break).
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_CommonText_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_CommonText_DB";

  std::uint32_t Id = 0;
  TableText Text;

  std::uint32_t GetGUID() const { return Id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("Id", Id);
    v.Str("Text", Text);
  }
};

}  // namespace avg
