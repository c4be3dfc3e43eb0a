/*
 * Keeps named messages in two parallel lists and, in builds without NDEBUG, draws them as a
 * scrolling column of labels with a button that empties it. Add fills the lists and shows the
 * console; OnGUI measures and draws them on each call. The lists and the shown flag are static and
 * so shared, while the scroll position belongs to the component.
 */
#include "src/core/ConsoleDebug.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/ImmediateGui.h"
#include "engine/input/Screen.h"

namespace avg {

void ConsoleDebug::OnGUI() {
#ifdef NDEBUG
  // A development aid: a release build never draws it.
  return;
#endif
  if (!isShow()) return;
  const Layout layout = LayoutFor(engine::Screen::Width(), engine::Screen::Height());
  // Clearing comes before the measuring, so the rest of this call already works on empty lists.
  if (engine::Gui::Button({layout.buttonX, layout.buttonY, layout.buttonWidth, layout.buttonHeight}, "clear"))
    ClearEntries();
  engine::GuiStyle style;
  style.fixedWidth = layout.labelWidth;
  style.wordWrap = true;
  style.fontSize = layout.fontSize;
  // The labels' heights first: the view scrolls over exactly what they take.
  std::vector<float> heights;
  heights.reserve(names().size());
  float total = 0;
  for (std::size_t i = 0; i < names().size(); ++i) {
    heights.push_back(engine::Gui::CalcHeight(style, LabelText(i), layout.labelWidth));
    total += heights.back();
  }
  ScrollPos = engine::Gui::BeginScrollView({layout.viewX, layout.viewY, layout.viewWidth, layout.viewHeight}, ScrollPos,
                                           {0, 0, layout.viewWidth, total});
  float y = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    engine::Gui::Label({0, y, layout.labelWidth, heights[i]}, LabelText(i), style);
    y += heights[i];
  }
  engine::Gui::EndScrollView();
}

// An index here and in messages() means the same entry, so both lists must grow and shrink
// together.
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
    // A replaced message keeps its place in the list, so the entry dropped at the limit is the one
    // first added longest ago, even if it was updated just now.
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

// A width of 1080 gives a scale of 1.5, hence labels 900 wide and a font size of 60; a width of
// 480 stays at 600 and 40. The button keeps its fixed size.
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
