#pragma once
// A setting's default and range. The three values are stored in tenths and
// kept as whole numbers (the remainder dropped toward zero).
#include <cstdint>
#include <string_view>

#include "src/assets/tables/IBaseDB.h"
#include "src/assets/tables/TableRowReader.h"
#include "src/assets/tables/TableText.h"

namespace avg {

class S_SettingDefault_DB : public IBaseDB {
 public:
  static constexpr std::string_view ClassName = "S_SettingDefault_DB";

  std::uint32_t id = 0;
  std::int32_t FirstName = 0;
  TableText SecName;
  std::int32_t DefaultValue = 0;
  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 0;
  std::int32_t SettingDataType = 0;

  std::uint32_t GetGUID() const { return id; }
  void Read(BinaryBuffer& buffer) { ReadColumns(*this, buffer); }

  // The columns in file order (read by TableRowReader, written by the table writer).
  template <typename V>
  void Columns(V& v) {
    v.U32("id", id);
    v.I32("FirstName", FirstName);
    v.Str("SecName", SecName);
    v.Tenths("DefaultValue", DefaultValue);
    v.Tenths("MinValue", MinValue);
    v.Tenths("MaxValue", MaxValue);
    v.I32("SettingDataType", SettingDataType);
  }
};

}  // namespace avg
