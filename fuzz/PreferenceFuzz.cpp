// libFuzzer entry: the preference file as the store finds it on disk. A file
// that does not parse leaves the store empty and marked corrupt (and is not
// touched: nothing here saves); a value of another kind is dropped. The
// file lives in a temporary folder of the process's own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/PreferenceStore.h"

namespace {

const std::string& PrefsPath() {
  static const std::string path = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "avg-prefs-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    return dir + "/prefs.json";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string& path = PrefsPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  {
    engine::PreferenceStore store(path);
    // Only reads: a load must never mark the store dirty, or the destructor
    // would rewrite (or move aside) a file the player never changed.
    for (const char* key : {"roleName", "roleID", "BGMVolume", "TextSpeed", ""}) {
      (void)store.GetInt(key);
      (void)store.GetFloat(key);
      (void)store.GetString(key);
      (void)store.HasKey(key);
    }
    if (store.Dirty()) std::abort();
  }
  return 0;
}
