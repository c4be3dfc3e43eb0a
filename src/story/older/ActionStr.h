#pragma once
// One finished command as the older text saves keep it: its class name and
// its argument text. The text form is one line: the type, "::", then the
// arguments with every line break written as the two characters '\' 'n'.
#include <optional>
#include <string>
#include <string_view>

namespace avg {

struct ActionStr {
  ActionStr() = default;
  ActionStr(std::string type, std::string args) : type(std::move(type)), args(std::move(args)) {}

  std::string type;
  std::string args;

  std::string ToString() const;
  // A saved line back into a command text: split at the first "::", each
  // '\' 'n' pair a line break again. None for a line without "::", with
  // an empty type, or holding a line feed itself (not one line).
  static std::optional<ActionStr> FromLine(std::string_view line);

  bool operator==(const ActionStr&) const = default;
};

}  // namespace avg
