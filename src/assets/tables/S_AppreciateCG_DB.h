#pragma once
// A picture of the picture gallery with the ids it unlocks. The one record
// whose length depends on its content: CGNumber ids follow the count.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableIds.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_AppreciateCG_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_AppreciateCG_DB";

  std::uint32_t id = 0;
  std::int32_t Index = 0;
  TableText IconName;
  std::int32_t CGNumber = 0;
  std::uint32_t CGTypeID = 0;
  TableIds CGIDList;
  TableText CGJumpFuncName;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.I32("Index", Index);
    v.Str("IconName", IconName);
    v.CountedU32("CGNumber", CGNumber, "CGIDList", CGIDList);
    v.U32("CGTypeID", CGTypeID);
    v.Str("CGJumpFuncName", CGJumpFuncName);
  }
};

}  // namespace avg
