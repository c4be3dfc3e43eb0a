#pragma once
// A cut-in: its picture, bundle and group.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_CutInResource_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_CutInResource_DB";

  std::uint32_t id = 0;
  TableText ScriptName;
  TableText Path;
  TableText CutInName;
  TableText ABName;
  TableText CutInGroupName;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("ScriptName", ScriptName);
    v.Str("Path", Path);
    v.Str("CutInName", CutInName);
    v.Str("ABName", ABName);
    v.Str("CutInGroupName", CutInGroupName);
  }
};

}  // namespace avg
