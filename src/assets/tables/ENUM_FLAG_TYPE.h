#pragma once
// Where a flag lives: the main data (Global) or the save record.
#include <cstdint>

namespace avg {

enum class ENUM_FLAG_TYPE : std::int32_t { Global = 0, SaveData = 1 };

}  // namespace avg
