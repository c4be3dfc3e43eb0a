#pragma once
// A level of the other variant's second gauge (no table holds these rows).
// FlagValue is worked out from Flag: -1 when it is empty, the number after
// its one "_" when it has exactly one (0 when that is no number), else 0.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_FeelingMurvLuochadu_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_FeelingMurvLuochadu_DB";

  std::uint32_t Id = 0;
  std::uint32_t RoleID = 0;
  std::int32_t LuochaduMinNum = 0;
  std::int32_t LuochaduMaxNum = 0;
  TableText Flag;
  TableText RoleIconID;
  TableText LuochaduStateIcon;
  std::int32_t RoleIconPosX = 0;
  std::int32_t RoleIconPosY = 0;
  std::int32_t RoleIconWidth = 0;
  std::int32_t RoleIconHeight = 0;
  std::int32_t FlagValue = 0;

  std::uint32_t GetGUID() const { return Id; }
  void Read(BinaryBuffer& buffer) {
    ReadColumns(*this, buffer);
    OnParseFinished();
  }
  // After the columns are read (the table's decoder calls it too).
  void OnParseFinished() { FlagValue = ParseFlagValue(Flag); }
  static std::int32_t ParseFlagValue(std::string_view flag);

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("Id", Id);
    v.U32("RoleID", RoleID);
    v.I32("LuochaduMinNum", LuochaduMinNum);
    v.I32("LuochaduMaxNum", LuochaduMaxNum);
    v.Str("Flag", Flag);
    v.Str("RoleIconID", RoleIconID);
    v.Str("LuochaduStateIcon", LuochaduStateIcon);
    v.I32("RoleIconPosX", RoleIconPosX);
    v.I32("RoleIconPosY", RoleIconPosY);
    v.I32("RoleIconWidth", RoleIconWidth);
    v.I32("RoleIconHeight", RoleIconHeight);
  }
};

}  // namespace avg
