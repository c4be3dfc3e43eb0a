#pragma once
// Reads tab-separated setting files by path ("Corvex.Setting"/
// SettingResourcesPath + "/" + path, through the byte loader, so the
// persistent folder's copy wins over the packed one) and caches the parsed
// tables by path for the whole run.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/tabs/KTabFile.h"

namespace avg {

class SettingModule {
 public:
  using BytesFilter = std::function<std::vector<std::uint8_t>(std::string_view path, std::vector<std::uint8_t>)>;
  using CustomLoad = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view path)>;

  // The table at `path`; with useCache a table read before is returned as it
  // is. A file that is missing or not a table is logged and gives null (and
  // nothing is cached, so a later call looks again).
  static std::shared_ptr<KTabFile> Get(std::string_view path, bool useCache = true);

  static std::string SettingFolderName();
  static std::string GetFileSystemPath(std::string_view path);

  // Neither is set by the game; tests put their own source in place.
  static BytesFilter SettingBytesFilter;
  static CustomLoad CustomLoadSetting;

  // The end of a run: the cached tables go.
  static void Reset();
  static std::size_t CacheCount();

 private:
  static std::optional<std::string> LoadSetting(std::string_view path);
  static std::optional<std::vector<std::uint8_t>> DefaultLoadSetting(std::string_view path);
};

}  // namespace avg
