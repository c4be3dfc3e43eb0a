#pragma once
// An affection level of the other variant (no table holds these rows).
#include <cstdint>
#include <string>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"

namespace avg {

class S_FeelingMurv_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_FeelingMurv_DB";

  std::uint32_t Id = 0;
  std::uint32_t RoleID = 0;
  std::int32_t FeelingMin = 0;
  std::int32_t FeelingMax = 0;
  std::string FlowerIconId;
  std::string TreeIconId;

  std::uint32_t GetGUID() const override { return Id; }
  void Read(BinaryBuffer& buffer) override { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("Id", Id);
    v.U32("RoleID", RoleID);
    v.I32("FeelingMin", FeelingMin);
    v.I32("FeelingMax", FeelingMax);
    v.Str("FlowerIconId", FlowerIconId);
    v.Str("TreeIconId", TreeIconId);
  }
};

}  // namespace avg
