/*
 * Turns INI text into a sorted map of sections, each a sorted map of keys, and answers lookups
 * from it. Load reads a file and hands its text to Parse, which fits inih's line limit to the text
 * and has the parser report each pair to OnEntry. OnEntry stores the pairs through Find and Set,
 * the same calls that serve users of the class.
 */
#include "engine/platform/Ini.h"

#include <ini.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"

namespace engine {
namespace {

// inih keeps its line buffer on the stack, sized by a library-wide setting;
// longer lines would be cut and their rest misread, so the setting is raised
// to fit the text, up to a cap that keeps the stack buffer modest.
constexpr std::size_t kMaxLine = 64 * 1024;

// Counts bytes without the line feed, though a "\r" is included: "ab\ncdef\n" gives 4 and empty
// text gives 0.
std::size_t LongestLine(std::string_view text) {
  std::size_t longest = 0, start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

// Set alone would keep just the last value, so a repeated key is joined here first: "k = 1" and
// later "k = 2" end as "1\n2". Returning 1 tells inih that the entry was accepted; 0 would mark
// its line as an error.
int OnEntry(void* user, const char* section, const char* name, const char* value) {
  auto* ini = static_cast<IniFile*>(user);
  if (const std::string* old = ini->Find(section, name)) {
    std::string joined = *old;
    joined += '\n';
    joined += value ? value : "";
    ini->Set(section, name, joined);
  } else {
    ini->Set(section, name, value ? value : "");
  }
  return 1;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text, std::string_view source) {
  IniFile ini;
  std::string copy(text);  // inih wants a terminated string
  if (copy.find('\0') != std::string::npos) {
    Log::Warning(Format("{0}: text holds a NUL byte; the rest is ignored", source));
    // The cut comes before the measuring, so LongestLine sees the same text as the parser.
    copy.resize(copy.find('\0'));
  }
  std::size_t longest = LongestLine(copy);
  if (longest + 3 > kMaxLine) Log::Warning(Format("{0}: a line is longer than {1} bytes and is cut", source, kMaxLine));
  static std::mutex mutex;  // ini_max_line is shared by every parse
  std::lock_guard lock(mutex);
  // The 3 extra bytes leave room for the line feed and the terminator: a longest line of 50 gives
  // the minimum of 200, 1000 gives 1003, and 70000 is held at 65536. The lock must last until the
  // parser returns, because inih reads the limit while it runs.
  ini_max_line = static_cast<int>(std::clamp<std::size_t>(longest + 3, 200, kMaxLine));
  int err = ini_parse_string(copy.c_str(), &OnEntry, &ini);
  if (err > 0) Log::Warning(Format("{0}: malformed line {1} skipped (first of any)", source, err));
  else if (err < 0) Log::Error(Format("{0}: INI parser failed ({1})", source, err));
  return ini;
}

IniFile IniFile::Load(const std::string& path) {
  auto text = File::ReadText(path);
  if (!text) return IniFile{};
  return Parse(*text, path);
}

// Set creates a section together with its first key, so a heading with no pairs below it is not
// found.
bool IniFile::HasSection(std::string_view section) const { return sections_.find(section) != sections_.end(); }

const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
  auto s = sections_.find(section);
  if (s == sections_.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

bool IniFile::Has(std::string_view section, std::string_view key) const { return Find(section, key) != nullptr; }

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
  const std::string* v = Find(section, key);
  return v ? *v : std::string(fallback);
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> out;
  out.reserve(sections_.size());
  for (auto& [name, _] : sections_) out.push_back(name);
  return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  auto s = sections_.find(section);
  if (s != sections_.end())
    for (auto& [key, _] : s->second) out.push_back(key);
  return out;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  auto s = sections_.find(section);
  if (s == sections_.end()) s = sections_.emplace(std::string(section), Section{}).first;
  auto k = s->second.find(key);
  if (k == s->second.end()) s->second.emplace(std::string(key), std::string(value));
  else k->second.assign(value);
}

}  // namespace engine
