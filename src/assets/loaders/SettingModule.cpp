/*
 * Loads setting tables in three steps: fetch the bytes, optionally filter them, then parse the
 * text into a table. The bytes come from CustomLoadSetting when it is set, otherwise from a
 * synchronous HotBytesLoader. Parsed tables are shared through one cache, which is cleared at the
 * end of each run.
 */
#include "src/assets/loaders/SettingModule.h"

#include <exception>
#include <utility>

#include "engine/core/Runtime.h"
#include "src/assets/loaders/HotBytesLoader.h"
#include "src/core/AppEngine.h"
#include "src/core/Log.h"

namespace avg {

SettingModule::BytesFilter SettingModule::SettingBytesFilter;
SettingModule::CustomLoad SettingModule::CustomLoadSetting;

namespace {

// The transparent comparator lets Get search by string_view without building a string.
std::map<std::string, std::shared_ptr<KTabFile>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<KTabFile>, std::less<>> cache;
  return cache;
}

const bool kResetAtEndOfRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { SettingModule::Reset(); });

}  // namespace

void SettingModule::Reset() {
  (void)kResetAtEndOfRun;
  // Tables that callers still hold survive this, as the cache only drops its own share.
  Cache().clear();
}

std::size_t SettingModule::CacheCount() { return Cache().size(); }

std::string SettingModule::SettingFolderName() {
  return AppEngine::GetConfig("Corvex.Setting", "SettingResourcesPath", true).value_or("Setting");
}

std::string SettingModule::GetFileSystemPath(std::string_view path) {
  return AppEngine::GetConfig("Corvex.Setting", "SettingCompiledPath", true).value_or("") + "/" + std::string(path);
}

std::optional<std::vector<std::uint8_t>> SettingModule::DefaultLoadSetting(std::string_view path) {
  const std::string full = SettingFolderName() + "/" + std::string(path);
  HotBytesLoader* loader = HotBytesLoader::Load(full, LoaderMode::Sync);
  if (!loader) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes;
  // The bytes are copied out before the loader is released. A loader that has not completed by now
  // counts as a failed read.
  if (loader->IsCompleted() && loader->Bytes()) bytes = *loader->Bytes();
  loader->Release();
  if (!bytes) Log::Error("[SettingModule] Cannot read the setting file {0}", full);
  return bytes;
}

std::optional<std::string> SettingModule::LoadSetting(std::string_view path) {
  std::optional<std::vector<std::uint8_t>> bytes = CustomLoadSetting ? CustomLoadSetting(path) : DefaultLoadSetting(path);
  if (!bytes) return std::nullopt;
  if (SettingBytesFilter) bytes = SettingBytesFilter(path, std::move(*bytes));
  return std::string(bytes->begin(), bytes->end());
}

// With useCache false the cache is neither read nor written, so the caller gets a freshly parsed
// table and an earlier cached one stays in place.
std::shared_ptr<KTabFile> SettingModule::Get(std::string_view path, bool useCache) {
  if (useCache)
    if (auto it = Cache().find(path); it != Cache().end()) return it->second;
  std::optional<std::string> text = LoadSetting(path);
  if (!text) return nullptr;
  std::shared_ptr<KTabFile> table;
  try {
    table = KTabFile::LoadFromString(*text);
  } catch (const std::exception& e) {
    Log::Error("[SettingModule] {0} is not a table: {1}", path, e.what());
    return nullptr;
  }
  if (useCache && table) Cache().insert_or_assign(std::string(path), table);
  return table;
}

}  // namespace avg
