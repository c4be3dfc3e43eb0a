#pragma once
// INI text (parsed by inih): "[section]" lines, "key = value" or "key: value"
// pairs, ";" and "#" comment lines, ";" inline comments after a space. Keys
// before any section belong to the section "". A key given twice, or
// continued on an indented line, keeps every value joined by "\n".
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IniFile {
 public:
  // Parses text; malformed lines are logged (with `source` and the line) and
  // skipped, the rest is kept.
  static IniFile Parse(std::string_view text, std::string_view source = "ini");
  // Reads and parses a file; an unreadable file gives an empty IniFile (logged).
  static IniFile Load(const std::string& path);

  bool HasSection(std::string_view section) const;
  bool Has(std::string_view section, std::string_view key) const;
  // The value, or `fallback` when the key is absent.
  std::string Get(std::string_view section, std::string_view key, std::string_view fallback = "") const;
  // Null when absent; valid until the IniFile changes.
  const std::string* Find(std::string_view section, std::string_view key) const;
  // Section names in sorted order, and the keys of one section.
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool Empty() const { return sections_.empty(); }

 private:
  using Section = std::map<std::string, std::string, std::less<>>;
  std::map<std::string, Section, std::less<>> sections_;
};

}  // namespace engine
