#pragma once
// The stage's saved records are one line of fields joined by a separator.
#include <array>
#include <cstddef>
#include <string_view>

namespace avg {

// Splits `text` at `separator` into the first N fields of `parts` and gives
// how many it found (fewer than N when the text runs out first). What
// follows the N-th field's separator is left out; a reader that must refuse
// a longer text compares the last field's end with the text's end.
template <std::size_t N>
std::size_t SplitRecordFields(std::string_view text, char separator, std::array<std::string_view, N>& parts) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (count < N) {
    const std::size_t cut = text.find(separator, start);
    if (cut == std::string_view::npos) {
      parts[count++] = text.substr(start);
      break;
    }
    parts[count++] = text.substr(start, cut - start);
    start = cut + 1;
  }
  return count;
}

}  // namespace avg
