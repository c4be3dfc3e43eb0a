/*
 * Runs as a plain pass-through command, and separately offers a lookup from restriction names in
 * scripts to RestrictType values; the two share no data.
 */
#include "src/story/commands/RestrictAction.h"

#include <map>
#include <string>

namespace avg {

void RestrictAction::Do() {
  PassThroughAction::Do();
}

// The match is exact, prefix and case included: "ADV_RESTRICT_INPUT_AUTO" gives
// RESTRICT_INPUT_AUTO, while the same name without "ADV_" gives None.
RestrictType RestrictAction::ConvertRestrictType(std::string_view str) {
  // Built on the first conversion, kept for the later ones.
  static const std::map<std::string, RestrictType, std::less<>> names{
      {"ADV_RESTRICT_INPUT_SKIP", RestrictType::RESTRICT_INPUT_SKIP},
      {"ADV_RESTRICT_INPUT_AUTO", RestrictType::RESTRICT_INPUT_AUTO},
      {"ADV_RESTRICT_INPUT_MENU", RestrictType::RESTRICT_INPUT_MENU},
      {"ADV_RESTRICT_INPUT_BACKLOG", RestrictType::RESTRICT_INPUT_BACKLOG},
      {"ADV_RESTRICT_INPUT_WIN", RestrictType::RESTRICT_INPUT_WIN},
      {"ADV_RESTRICT_INPUT_QUICK", RestrictType::RESTRICT_INPUT_QUICK},
      {"ADV_RESTRICT_INPUT_NEXT", RestrictType::RESTRICT_INPUT_NEXT},
      {"ADV_RESTRICT_INPUT_MANUAL_SKIP", RestrictType::RESTRICT_INPUT_MANUAL_SKIP},
  };
  // The map's std::less<> lets find compare the string_view directly, without building a
  // std::string.
  auto it = names.find(str);
  return it == names.end() ? RestrictType::None : it->second;
}

}  // namespace avg
