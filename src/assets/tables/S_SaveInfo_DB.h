#pragma once
// A chapter name of the save and load screens.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_SaveInfo_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_SaveInfo_DB";

  std::uint32_t Id = 0;
  std::int32_t ChapterID = 0;
  TableText ChapterName;
  TableText ChapterIconID;

  std::uint32_t GetGUID() const { return Id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("Id", Id);
    v.I32("ChapterID", ChapterID);
    v.Str("ChapterName", ChapterName);
    v.Str("ChapterIconID", ChapterIconID);
  }
};

}  // namespace avg
