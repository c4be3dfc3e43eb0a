#pragma once
// A role card of the role-selection screens.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_SelectRole_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_SelectRole_DB";

  std::uint32_t id = 0;
  TableText RolePicName;
  std::uint32_t roleid = 0;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("RolePicName", RolePicName);
    v.U32("roleid", roleid);
  }
};

}  // namespace avg
