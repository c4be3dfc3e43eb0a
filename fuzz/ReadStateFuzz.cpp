// libFuzzer entry: a location's read numbers as the preference store keeps
// them ("1:3 7:7 9:10"). Damaged runs are logged and skipped; what is kept
// is sorted, never overlapping, and answers for both ends of every run, and
// a huge run costs no more than a small one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/state/Setting.h"

namespace {

void OpenPrefsOnce() {
  static const bool opened = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "avg-readstate-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    engine::PlayerPrefs::Open(dir + "/prefs.json");
    return true;
  }();
  (void)opened;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  OpenPrefsOnce();
  engine::PlayerPrefs::SetString("loc_readed", avgfuzz::Text(data, size));
  const avg::Setting::ReadedSet set = avg::Setting::LoadReadedDict("loc");
  const auto& runs = set.Runs();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].first > runs[i].last) std::abort();
    if (i > 0 && runs[i - 1].last >= runs[i].first) std::abort();
    if (!set.Contains(runs[i].first) || !set.Contains(runs[i].last)) std::abort();
  }
  return 0;
}
