#include "src/assets/tables/S_FeelingMurvLuochadu_DB.h"

#include "src/core/NumberText.h"

namespace avg {

std::int32_t S_FeelingMurvLuochadu_DB::ParseFlagValue(std::string_view flag) {
  if (flag.empty()) return -1;
  const std::size_t first = flag.find('_');
  if (first == std::string_view::npos || flag.find('_', first + 1) != std::string_view::npos) return 0;
  // A decimal integer with blanks around it and an optional sign.
  constexpr NumberSyntax kFlagNumber{.blanks = NumberSyntax::Blanks::SpacesAndTabs, .plus = NumberSyntax::Plus::Sign};
  return ParseNumber<std::int32_t>(flag.substr(first + 1), kFlagNumber).value_or(0);
}

}  // namespace avg
