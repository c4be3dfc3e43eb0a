#pragma once
// Where the setting tables read their ".k" files: a path relative to the
// persistent data folder first, then the packed data folder. A test (or a
// tool) may put its own source in place.
#include <functional>
#include <string>
#include <string_view>

namespace avg::AppSettings {

class SettingFiles {
 public:
  using Source = std::function<std::string(std::string_view path)>;
  // The text of the file; throws std::runtime_error when no folder has it
  // or it cannot be read.
  static std::string Read(std::string_view path);
  // Replaces the source (an empty one restores the folders).
  static void SetSource(Source source);
};

}  // namespace avg::AppSettings
