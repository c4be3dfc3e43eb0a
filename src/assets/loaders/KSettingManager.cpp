/*
 * Loads a packed JSON asset of setting files into a table and answers lookups from it by relative
 * path. Init is a routine: it starts an asynchronous load, waits frame by frame, parses the text,
 * applies the pairs and only then sets LoadFinished. LoadSetting picks the table or a file on disk
 * by SettingOutPackage, which Init turns off. The single manager is made on first use and
 * destroyed at the end of a run or by Reset, so pointers to it must not be kept beyond that.
 */
#include "src/assets/loaders/KSettingManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/AppEngine.h"
#include "src/core/Log.h"

namespace avg {

namespace {

std::unique_ptr<KSettingManager>& TheManager() {
  static std::unique_ptr<KSettingManager> manager;
  return manager;
}

// Initialized only for its effect: it registers the hook that destroys the manager at the end of
// each run.
const bool kResetRegistered = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { TheManager().reset(); });

}  // namespace

std::optional<CGameSettingFiles> CGameSettingFiles::FromJson(std::string_view json) {
  // The last argument turns parse exceptions off; malformed text gives a discarded value, which
  // fails the is_object test below.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object() || !j.contains("SettingFiles") || !j.contains("SettingContents") ||
      !j["SettingFiles"].is_array() || !j["SettingContents"].is_array()) {
    Log::Plain::Error("[KSettingManager] the packed setting files are not {\"SettingFiles\": [...], \"SettingContents\": [...]}");
    return std::nullopt;
  }
  CGameSettingFiles out;
  // An entry that is not a string becomes empty text instead of being skipped, since paths and
  // contents are paired by index. ["a.k", 5, "b.k"] keeps "b.k" at index 2.
  for (const auto& v : j["SettingFiles"]) out.SettingFiles.push_back(v.is_string() ? v.get<std::string>() : "");
  for (const auto& v : j["SettingContents"]) out.SettingContents.push_back(v.is_string() ? v.get<std::string>() : "");
  return out;
}

KSettingManager* KSettingManager::Instance() {
  auto& m = TheManager();
  if (!m) m = std::make_unique<KSettingManager>();
  return m.get();
}

void KSettingManager::Reset() { TheManager().reset(); }

engine::Routine KSettingManager::Init() {
  if (LoadFinished) {
    if (AppEngine::IsDebugBuild()) Log::Warning("[CSettingMananger]重新加载Settings");
    // Packed lookups answer none while the reload runs, although the old table entries stay.
    LoadFinished = false;
  }
  // The runtime reports Android: the files come from the packed asset.
  SettingOutPackage = false;
  Log::Info("Load setting out of package = {0}", SettingOutPackage ? "True" : "False");
  const std::string ext = AppEngine::GetConfig(CorvexDefaultConfigs::AssetBundleExt).value_or("");
  AssetFileLoader* loader = AssetFileLoader::Load("GameSetting", nullptr, LoaderMode::Async);
  if (!loader) co_return;
  // Tested again on each frame of the wait and once after it, because the loader may go away while
  // this routine is suspended.
  engine::Ref<AbstractResourceLoader> held(loader);
  while (held && !held->IsCompleted()) co_await engine::NextFrame{};
  if (!held) co_return;
  engine::Asset* asset = loader->Asset();
  std::shared_ptr<engine::TextAsset> text = asset ? asset->Get<engine::TextAsset>() : nullptr;
  // A missing or unreadable asset leaves the table as it was and the load
  // unfinished: every packed lookup then answers none.
  if (!text) {
    Log::Plain::Error("[KSettingManager] no packed setting files at GameSetting" + ext);
    loader->Release();
    co_return;
  }
  if (auto files = CGameSettingFiles::FromJson(text->Text())) Apply(*files);
  Log::Info("{0} setting files loaded.", static_cast<int>(GameSettings.size()));
  // Apply has copied the strings into GameSettings, so lookups no longer depend on the loader.
  loader->Release();
  LoadFinished = true;
}

// Pairs up to the shorter list: three paths with two contents store two entries. Entries from an
// earlier load stay unless a new path replaces them.
void KSettingManager::Apply(const CGameSettingFiles& files) {
  const std::size_t n = std::min(files.SettingFiles.size(), files.SettingContents.size());
  for (std::size_t i = 0; i < n; ++i) GameSettings[files.SettingFiles[i]] = files.SettingContents[i];
}

std::optional<std::string> KSettingManager::LoadSetting(std::string_view path) const {
  return SettingOutPackage ? LoadSettingOutPackage(path) : LoadSettingInPackage(path);
}

std::optional<std::string> KSettingManager::LoadSettingOutPackage(std::string_view path) const {
  std::string full = KResourceModule::ApplicationPath() + std::string(path);
  if (full.starts_with("file://")) full.erase(0, 7);
  return engine::File::ReadText(full);
}

std::optional<std::string> KSettingManager::LoadSettingInPackage(std::string_view path) const {
  // Before a load has finished the answer is none without a log entry; only a path missing from a
  // loaded table is logged.
  if (!LoadFinished) return std::nullopt;
  auto it = GameSettings.find(path);
  if (it == GameSettings.end()) {
    Log::Error("Setting not fount, {0}", std::string(path));
    return std::nullopt;
  }
  return it->second;
}

}  // namespace avg
