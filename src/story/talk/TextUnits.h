#pragma once
// Text lengths as the typing time and the automatic wait count them: in
// 16-bit text units (a character outside the basic plane counts two).
// Strings stay UTF-8; only the count is taken this way.
#include <cstdint>
#include <string_view>

namespace avg {

inline std::int32_t TextUnitLength(std::string_view utf8) {
  std::int32_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;        // four-byte sequences need a surrogate pair
  }
  return units;
}

}  // namespace avg
