#pragma once
// A glossary word highlighted in the story's lines.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_DictionaryHighLightText_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_DictionaryHighLightText_DB";

  std::uint32_t id = 0;
  TableText HighLightText;
  std::uint32_t DicDataId = 0;
  TableText ScriptHighLightKey;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("ScriptHighLightKey", ScriptHighLightKey);
    v.Str("HighLightText", HighLightText);
    v.U32("DicDataId", DicDataId);
  }
};

}  // namespace avg
