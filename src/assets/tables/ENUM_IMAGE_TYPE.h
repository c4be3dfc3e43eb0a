#pragma once
// The kind of a stage picture.
#include <cstdint>

namespace avg {

enum class ENUM_IMAGE_TYPE : std::int32_t { BG = 1, FG = 2, CutIn = 3, Item = 4 };

}  // namespace avg
