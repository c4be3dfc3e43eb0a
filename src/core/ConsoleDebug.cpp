#include "src/core/ConsoleDebug.h"

#include <algorithm>

namespace avg {

std::vector<std::string>& ConsoleDebug::names() {
  static std::vector<std::string> v;
  return v;
}
std::vector<std::string>& ConsoleDebug::messages() {
  static std::vector<std::string> v;
  return v;
}
bool& ConsoleDebug::isShow() {
  static bool show = false;
  return show;
}

void ConsoleDebug::Clear() {
  names().clear();
  messages().clear();
  isShow() = false;
}

void ConsoleDebug::Add(std::string_view name, std::string_view message) {
  auto& n = names();
  auto it = std::find(n.begin(), n.end(), name);
  if (it != n.end()) {
    messages()[static_cast<std::size_t>(it - n.begin())] = std::string(message);
  } else {
    n.emplace_back(name);
    messages().emplace_back(message);
  }
  isShow() = true;
}

}  // namespace avg
