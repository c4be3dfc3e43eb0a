#pragma once
// A piece of music, sound effect or voice and the cue bank that holds it.
#include <cstdint>
#include <string_view>

#include "src/assets/tables/ENUM_SOUNDTYPE.h"
#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_SoundResource_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_SoundResource_DB";

  std::uint32_t id = 0;
  TableText ScriptName;
  TableText FileName;
  TableText ACBName;
  ENUM_SOUNDTYPE SoundType{};

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }
  void OnParseFinished() {}

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("ScriptName", ScriptName);
    v.Str("FileName", FileName);
    v.Str("ACBName", ACBName);
    v.Enum("SoundType", SoundType);
  }
};

}  // namespace avg
