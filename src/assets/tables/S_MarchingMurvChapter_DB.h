#pragma once
// A chapter of the other variant (no table holds these rows).
#include <cstdint>
#include <string>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"

namespace avg {

class S_MarchingMurvChapter_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_MarchingMurvChapter_DB";

  std::uint32_t id = 0;
  std::uint32_t RoleID = 0;
  std::string ChapterName;
  std::uint32_t ChapterDetailID = 0;
  std::string TitleIcon;
  std::string FlagName;

  std::uint32_t GetGUID() const override { return id; }
  void Read(BinaryBuffer& buffer) override { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.U32("RoleID", RoleID);
    v.Str("ChapterName", ChapterName);
    v.U32("ChapterDetailID", ChapterDetailID);
    v.Str("TitleIcon", TitleIcon);
    v.Str("FlagName", FlagName);
  }
};

}  // namespace avg
