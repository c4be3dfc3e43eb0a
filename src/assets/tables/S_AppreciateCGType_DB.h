#pragma once
// A group of the picture gallery, one per character.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_AppreciateCGType_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_AppreciateCGType_DB";

  std::uint32_t id = 0;
  std::uint32_t RoleID = 0;
  std::int32_t CGCount = 0;
  TableText CGTypePicName;
  TableText CGJumpScriptName;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.U32("RoleID", RoleID);
    v.I32("CGCount", CGCount);
    v.Str("CGTypePicName", CGTypePicName);
    v.Str("CGJumpScriptName", CGJumpScriptName);
  }
};

}  // namespace avg
