#pragma once
// A character's icon on the affection screens and its unlock flag.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_FeelingSelkRole_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_FeelingSelkRole_DB";

  std::uint32_t id = 0;
  std::uint32_t RoleID = 0;
  TableText RoleIconName;
  TableText RoleNameImg;
  std::int32_t RoleIconPosX = 0;
  std::int32_t RoleIconPosY = 0;
  std::int32_t RoleIconWidth = 0;
  std::int32_t RoleIconHeight = 0;
  TableText FlagName;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.U32("RoleID", RoleID);
    v.Str("RoleIconName", RoleIconName);
    v.Str("RoleNameImg", RoleNameImg);
    v.I32("RoleIconPosX", RoleIconPosX);
    v.I32("RoleIconPosY", RoleIconPosY);
    v.I32("RoleIconWidth", RoleIconWidth);
    v.I32("RoleIconHeight", RoleIconHeight);
    v.Str("FlagName", FlagName);
  }
};

}  // namespace avg
