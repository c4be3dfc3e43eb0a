#pragma once
// An emotion picture of a character state.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_RoleEmotion_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_RoleEmotion_DB";

  std::uint32_t Id = 0;
  TableText EmotionName;
  TableText EmotionFileName;
  std::int32_t StateID = 0;

  std::uint32_t GetGUID() const { return Id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("Id", Id);
    v.Str("EmotionName", EmotionName);
    v.I32("StateID", StateID);
    v.Str("EmotionFileName", EmotionFileName);
  }
};

}  // namespace avg
