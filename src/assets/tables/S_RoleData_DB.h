#pragma once
// A character: its script name, voice arguments and shown name.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_RoleData_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_RoleData_DB";

  std::uint32_t ID = 0;
  TableText RoleName;
  TableText VoiceArgs;
  TableText RoleShowName;

  std::uint32_t GetGUID() const { return ID; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("ID", ID);
    v.Str("RoleName", RoleName);
    v.Str("VoiceArgs", VoiceArgs);
    v.Str("RoleShowName", RoleShowName);
  }
};

}  // namespace avg
