#pragma once
// A track of the music gallery (its sound is a row of the sound table).
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_AppreciateMusic_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_AppreciateMusic_DB";

  std::uint32_t id = 0;
  TableText MusicName;
  TableText MusicIcon;
  std::uint32_t MusicResourcesName = 0;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.Str("MusicName", MusicName);
    v.Str("MusicIcon", MusicIcon);
    v.U32("MusicResourcesName", MusicResourcesName);
  }
};

}  // namespace avg
