#include "src/assets/tables/S_FeelingMurvLuochadu_DB.h"

#include <charconv>

namespace avg {

std::int32_t S_FeelingMurvLuochadu_DB::ParseFlagValue(std::string_view flag) {
  if (flag.empty()) return -1;
  const std::size_t first = flag.find('_');
  if (first == std::string_view::npos || flag.find('_', first + 1) != std::string_view::npos) return 0;
  std::string_view number = flag.substr(first + 1);
  // A decimal integer with blanks around it and an optional sign.
  while (!number.empty() && (number.front() == ' ' || number.front() == '\t')) number.remove_prefix(1);
  while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.remove_suffix(1);
  if (number.size() > 1 && number.front() == '+' && number[1] != '-') number.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  return ec == std::errc() && end == number.data() + number.size() && !number.empty() ? value : 0;
}

}  // namespace avg
