#pragma once
// The on-screen debug console's named messages. They are the main scene's:
// Clear empties them when it ends.
#include <string>
#include <string_view>
#include <vector>

namespace avg {

class ConsoleDebug {
 public:
  // Records or replaces the entry `name` and shows the console.
  static void Add(std::string_view name, std::string_view message);
  static const std::vector<std::string>& Names() { return names(); }
  static const std::vector<std::string>& Messages() { return messages(); }
  static bool IsShow() { return isShow(); }
  // No messages, hidden.
  static void Clear();

 private:
  static std::vector<std::string>& names();
  static std::vector<std::string>& messages();
  static bool& isShow();
};

}  // namespace avg
