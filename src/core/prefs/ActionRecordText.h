#pragma once
// The stored text of the action records: every record as its key, ":", its
// count in decimal and "|" (the last one too), in the order the keys were
// first recorded. Reading trims each piece, skips empty ones, takes a count
// only from a piece of exactly two parts (any other number of parts counts
// 0), and lets a later record of a key replace the earlier count.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace avg {

class ActionRecordText {
 public:
  using Records = std::vector<std::pair<std::string, int>>;

  static std::string Write(const Records& records);
  // The records of `text`. A piece whose count is no 32-bit decimal integer
  // is skipped; `skipped` (when given) receives those pieces.
  static Records Read(std::string_view text, std::vector<std::string>* skipped = nullptr);
  // A key reads back as written only without "|" and ":", which the text
  // has no way to escape, and without blanks at its ends, which reading trims.
  static bool WritableKey(std::string_view key);
};

}  // namespace avg
