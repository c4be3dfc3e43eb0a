#include "src/state/Setting.h"

#include <charconv>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/assets/GameSystemDefine.h"

namespace avg {
namespace {

std::vector<std::string_view> SplitSpaces(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool ParseInt(std::string_view text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

std::map<std::string, std::set<int>, std::less<>>& Setting::ReadedTable() {
  static std::map<std::string, std::set<int>, std::less<>> table;
  return table;
}

void Setting::Reset() { ReadedTable().clear(); }

void Setting::Init() {
  const int w = engine::Screen::Width();
  const int h = engine::Screen::Height();
  const int dw = GameSystemDefine::SCREEN_WIDTH();
  const int dh = GameSystemDefine::SCREEN_HEIGHT();
  const double designRatio = dh != 0 ? static_cast<double>(dw) / dh : 0.0;
  const double screenRatio = h != 0 ? static_cast<double>(w) / h : 0.0;
  engine::Log::Info(engine::Format("setting init screen w:{0}   h:{1}   br:{2}   r:{3}", w, h, designRatio, screenRatio));
  LoadReadedData();
}

void Setting::LoadReadedData() {
  auto& table = ReadedTable();
  table.clear();
  std::string keys = engine::PlayerPrefs::GetString("readed_keys", "");
  for (std::string_view key : SplitSpaces(keys)) table[std::string(key)] = LoadReadedDict(std::string(key));
}

std::set<int> Setting::LoadReadedDict(const std::string& key) {
  std::set<int> ids;
  std::string text = engine::PlayerPrefs::GetString(key + "_readed", "");
  for (std::string_view part : SplitSpaces(text)) {
    std::size_t colon = part.find(':');
    int first = 0, last = 0;
    if (colon == std::string_view::npos || !ParseInt(part.substr(0, colon), first) ||
        !ParseInt(part.substr(colon + 1), last))
      continue;
    for (long long id = first; id <= last; ++id) ids.insert(static_cast<int>(id));
  }
  return ids;
}

}  // namespace avg
