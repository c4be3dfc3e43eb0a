/*
 * Holds one table row as plain fields and names its columns once, in a template that serves both
 * reading and writing. Read passes the row to ReadColumns, which fills the fields through that
 * list.
 */
#pragma once
// A chapter detail of the other variant (no table holds these rows).
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_MarchingMurvChapterDetail_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_MarchingMurvChapterDetail_DB";

  std::uint32_t id = 0;
  TableText ChapterTitleName;
  TableText ChapterTitlePath;
  TableText ChapterIconPath;
  TableText Content;
  bool LuochaduIsOpen = false;
  bool FeelingIsOpen = false;
  std::int32_t FeelingMin = 0;
  std::int32_t FeelingMax = 0;
  std::int32_t LuochaduMin = 0;
  std::int32_t LuochaduMax = 0;
  TableText JumpScriptName;
  TableText JumpFunctionName;

  // Gives 0 until Read has filled the id.
  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    // Call order is the file layout: moving one call misreads the columns after it.
    v.U32("id", id);
    v.Str("ChapterTitleName", ChapterTitleName);
    v.Str("ChapterTitlePath", ChapterTitlePath);
    v.Str("ChapterIconPath", ChapterIconPath);
    v.Str("Content", Content);
    v.Bool("LuochaduIsOpen", LuochaduIsOpen);
    v.Bool("FeelingIsOpen", FeelingIsOpen);
    // Each maximum comes before its minimum, unlike the fields above; both are I32, so swapping
    // them would silently exchange the bounds.
    v.I32("FeelingMax", FeelingMax);
    v.I32("FeelingMin", FeelingMin);
    v.I32("LuochaduMax", LuochaduMax);
    v.I32("LuochaduMin", LuochaduMin);
    v.Str("JumpScriptName", JumpScriptName);
    v.Str("JumpFunctionName", JumpFunctionName);
  }
};

}  // namespace avg
