/*
 * Turns action counts into one line of text and back. Read keeps the records in a vector for their
 * order and uses a temporary map from key to position to find repeated keys.
 */
#include "src/core/prefs/ActionRecordText.h"

#include <unordered_map>

#include "src/core/KTool.h"
#include "src/core/NumberText.h"

namespace avg {

std::string ActionRecordText::Write(const Records& records) {
  std::string out;
  for (const auto& [key, count] : records) {
    out += key;
    out += ':';
    out += std::to_string(count);
    out += '|';
  }
  return out;
}

ActionRecordText::Records ActionRecordText::Read(std::string_view text, std::vector<std::string>* skipped) {
  Records records;
  if (text.empty()) return records;
  std::unordered_map<std::string, std::size_t> at;
  for (std::string_view piece : KTool::SplitAny(text, "|")) {
    piece = KTool::Trim(piece);
    if (piece.empty()) continue;
    const std::vector<std::string_view> parts = KTool::SplitAny(piece, ":");
    int count = 0;
    if (parts.size() == 2) {
      const std::optional<int> value =
          ParseNumber<int>(parts[1], {.blanks = NumberSyntax::Blanks::AnyWhitespace, .plus = NumberSyntax::Plus::Sign});
      // A bad count drops the whole piece before its key is registered, so it neither adds a
      // record nor disturbs an earlier one.
      if (!value) {
        if (skipped) skipped->emplace_back(piece);
        continue;
      }
      count = *value;
    }
    const std::string key(parts[0]);
    // For "a:1|b:2|a:5|" the result is a with 5, then b with 2: the repeated key keeps its first
    // place.
    auto [it, added] = at.emplace(key, records.size());
    if (added) {
      records.emplace_back(key, count);
    } else {
      records[it->second].second = count;
    }
  }
  return records;
}

bool ActionRecordText::WritableKey(std::string_view key) {
  return key.find_first_of("|:") == std::string_view::npos && KTool::Trim(key).size() == key.size();
}

}  // namespace avg
