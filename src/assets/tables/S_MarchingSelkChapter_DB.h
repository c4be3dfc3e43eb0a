#pragma once
// A chapter of the chapter screens.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_MarchingSelkChapter_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_MarchingSelkChapter_DB";

  std::uint32_t id = 0;
  TableText ChapterName;
  TableText YearName;
  std::int32_t DataType = 0;
  std::uint32_t DetailID = 0;
  std::int32_t TitlePosY = 0;
  TableText FlagName;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("YearName", YearName);
    v.Str("ChapterName", ChapterName);
    v.I32("DataType", DataType);
    v.U32("DetailID", DetailID);
    v.I32("TitlePosY", TitlePosY);
    v.Str("FlagName", FlagName);
  }
};

}  // namespace avg
