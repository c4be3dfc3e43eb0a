#include "src/core/ConsoleDebug.h"

#include <algorithm>
#include <cmath>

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
  ClearEntries();
  isShow() = false;
}

void ConsoleDebug::ClearEntries() {
  names().clear();
  messages().clear();
}

void ConsoleDebug::Add(std::string_view name, std::string_view message) {
  auto& n = names();
  auto it = std::find(n.begin(), n.end(), name);
  if (it != n.end()) {
    messages()[static_cast<std::size_t>(it - n.begin())] = std::string(message);
  } else {
    if (n.size() >= kMaxEntries) {
      n.erase(n.begin());
      messages().erase(messages().begin());
    }
    n.emplace_back(name);
    messages().emplace_back(message);
  }
  isShow() = true;
}

float ConsoleDebug::Scale(int screenWidth) { return std::max(1.0f, static_cast<float>(screenWidth) / 720.0f); }

ConsoleDebug::Layout ConsoleDebug::LayoutFor(int screenWidth, int screenHeight) {
  const float w = Scale(screenWidth);
  Layout layout;
  layout.viewWidth = w * 600;
  layout.viewHeight = static_cast<float>(screenHeight);
  layout.labelWidth = w * 600;
  layout.fontSize = static_cast<int>(std::lround(w * 40));
  return layout;
}

std::string ConsoleDebug::LabelText(std::size_t index) {
  if (index >= names().size()) return {};
  return names()[index] + " : " + messages()[index];
}

}  // namespace avg
