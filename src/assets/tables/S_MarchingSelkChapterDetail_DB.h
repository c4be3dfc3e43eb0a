#pragma once
// What a chapter shows and the story function it starts. The file holds the
// maximum affection before the minimum.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_MarchingSelkChapterDetail_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_MarchingSelkChapterDetail_DB";

  std::uint32_t id = 0;
  TableText ChapterShowName;
  TableText ChapterTitleName;
  TableText ChapterTitleIconName;
  TableText ChapterTitleIconPath;
  std::int32_t MinFeelingValue = 0;
  std::int32_t MaxFeelingValue = 0;
  TableText JumpScriptName;
  TableText JumpFunctionName;
  TableText Content;
  std::uint32_t RoleID = 0;
  std::int32_t TitlePosX = 0;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("ChapterShowName", ChapterShowName);
    v.Str("ChapterTitleName", ChapterTitleName);
    v.Str("ChapterTitleIconName", ChapterTitleIconName);
    v.Str("ChapterTitleIconPath", ChapterTitleIconPath);
    v.I32("MaxFeelingValue", MaxFeelingValue);
    v.I32("MinFeelingValue", MinFeelingValue);
    v.Str("JumpScriptName", JumpScriptName);
    v.Str("JumpFunctionName", JumpFunctionName);
    v.Str("Content", Content);
    v.U32("RoleID", RoleID);
    v.I32("TitlePosX", TitlePosX);
  }
};

}  // namespace avg
