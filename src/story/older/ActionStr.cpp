#include "src/story/older/ActionStr.h"

namespace avg {

std::string ActionStr::ToString() const {
  std::string text = type;
  text += "::";
  text.reserve(text.size() + args.size());
  for (char c : args) {
    if (c == '\n')
      text += "\\n";
    else
      text += c;
  }
  return text;
}

std::optional<ActionStr> ActionStr::FromLine(std::string_view line) {
  const std::size_t sep = line.find("::");
  // A text holding a line feed is not one saved line: the file's reader
  // splits at them, so such a text can only be damage.
  if (sep == std::string_view::npos || sep == 0 || line.find('\n') != std::string_view::npos) return std::nullopt;
  ActionStr act;
  act.type = std::string(line.substr(0, sep));
  const std::string_view rest = line.substr(sep + 2);
  act.args.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
      act.args += '\n';
      ++i;
    } else {
      act.args += rest[i];
    }
  }
  return act;
}

}  // namespace avg
