#pragma once
// The on-screen debug console's named messages. They are the main scene's:
// Clear empties them when it ends. The list keeps the newest kMaxEntries
// names; adding one more drops the oldest.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace avg {

// As a scene component it draws the console through the immediate-mode
// overlay while it is shown, in debug builds only.
class ConsoleDebug : public engine::Component {
 public:
  engine::Vec2 ScrollPos{0, 0};
  void OnGUI() override;

  static constexpr std::size_t kMaxEntries = 200;

  // Records or replaces the entry `name` and shows the console.
  static void Add(std::string_view name, std::string_view message);
  static const std::vector<std::string>& Names() { return names(); }
  static const std::vector<std::string>& Messages() { return messages(); }
  static bool IsShow() { return isShow(); }
  // No messages, hidden.
  static void Clear();
  // The console's "clear" button: no messages, still shown.
  static void ClearEntries();

  // The console's sizes follow the screen width against 720 pixels, never
  // below 1, so narrow screens still show it at its base size.
  static float Scale(int screenWidth);
  // Where the console draws on a screen of that size, in pixels.
  struct Layout {
    float buttonX = 20, buttonY = 20, buttonWidth = 100, buttonHeight = 40;
    float viewX = 70, viewY = 30, viewWidth = 600, viewHeight = 0;
    float labelWidth = 600;
    int fontSize = 40;
  };
  static Layout LayoutFor(int screenWidth, int screenHeight);
  // One entry's label text.
  static std::string LabelText(std::size_t index);

 private:
  static std::vector<std::string>& names();
  static std::vector<std::string>& messages();
  static bool& isShow();
};

}  // namespace avg
