#pragma once
// A glossary entry. Its script number is kept as decimal text.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_DictionaryResource_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_DictionaryResource_DB";

  std::uint32_t id = 0;
  TableText Name;
  TableText PicName;
  TableText Content;
  std::uint32_t ListNum = 0;
  TableText ScriptName;
  TableText Title;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.U32("ListNum", ListNum);
    v.Str("Name", Name);
    v.Str("PicName", PicName);
    v.Str("Content", Content);
    v.IntText("ScriptName", ScriptName);
    v.Str("Title", Title);
  }
};

}  // namespace avg
