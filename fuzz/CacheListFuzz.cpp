// libFuzzer entry: a cache list file as it may be left on disk, a partial
// last line included. Opening keeps exactly the complete lines' keys, cuts
// the file after its last line feed, and an added key is on its own line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/File.h"
#include "src/core/files/KFileCacheList.h"

namespace {

const std::string& ListPath() {
  static const std::string path = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "avg-cachelist-fuzz-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    return dir + "/list.txt";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string& path = ListPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  const std::string_view text = avgfuzz::Text(data, size);
  const std::size_t complete = text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n') + 1;
  avg::KFileCacheList::HashSet expected;
  if (avg::KFileCacheList::ReadKeys(text, expected) != complete) std::abort();
  {
    avg::KFileCacheList list(path, false);
    if (list.Count() != expected.size()) std::abort();
    for (const std::string& key : expected)
      if (!list.Contains(key)) std::abort();
    const bool added = list.Add("fuzz-added-key");
    if (added == expected.contains("fuzz-added-key")) std::abort();
  }
  const std::optional<std::vector<std::uint8_t>> after = engine::File::ReadBytes(path);
  if (!after) std::abort();
  const std::string_view now(reinterpret_cast<const char*>(after->data()), after->size());
  if (now.substr(0, complete) != text.substr(0, complete)) std::abort();
  if (!now.empty() && now.back() != '\n') std::abort();
  avg::KFileCacheList::HashSet reread;
  avg::KFileCacheList::ReadKeys(now, reread);
  if (!reread.contains("fuzz-added-key")) std::abort();
  return 0;
}
