#pragma once
// A voice line: its cue, its bank and the speaking character.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_VoiceResource_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_VoiceResource_DB";

  std::uint32_t id = 0;
  TableText ScriptName;
  TableText FileName;
  TableText AcbName;
  std::uint32_t RoleID = 0;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("ScriptName", ScriptName);
    v.Str("FileName", FileName);
    v.Str("AcbName", AcbName);
    v.U32("RoleID", RoleID);
  }
};

}  // namespace avg
