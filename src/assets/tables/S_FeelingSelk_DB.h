#pragma once
// An affection level of a character and its icons.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_FeelingSelk_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_FeelingSelk_DB";

  std::uint32_t id = 0;
  std::uint32_t RoleID = 0;
  std::int32_t MinFeelingValue = 0;
  std::int32_t MaxFeelingValue = 0;
  TableText FlowerIconName;
  TableText TreeIconName;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.U32("RoleID", RoleID);
    v.I32("MinFeelingValue", MinFeelingValue);
    v.I32("MaxFeelingValue", MaxFeelingValue);
    v.Str("FlowerIconName", FlowerIconName);
    v.Str("TreeIconName", TreeIconName);
  }
};

}  // namespace avg
