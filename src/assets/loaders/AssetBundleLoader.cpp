/*
 * Loads a bundle in two stages: first the manifest, shared by all loads and read at the first one,
 * then for each bundle a routine that loads its dependencies, fetches or opens the file and waits
 * for a parser to produce the bundle. Load goes through the pool, so Init and the routine run once
 * per pooled loader, however many requests share it. Each dependency is itself a pooled loader on
 * which the dependant holds one reference, from the start of its routine until DoDispose. The
 * manifest and the two event handlers sit in one process-wide state that ResetManifest clears.
 */
#include "src/assets/loaders/AssetBundleLoader.h"

#include <cctype>
#include <optional>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/Routine.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/loaders/HotBytesLoader.h"
#include "src/assets/loaders/KAssetBundleParser.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"

namespace avg {
namespace {

// The default values are also the reset state: ResetManifest assigns a fresh object, which clears
// the flag and both handlers in one step.
struct ManifestState {
  bool hasPreloadAssetBundleManifest = false;
  HotBytesLoader* bytesLoader = nullptr;  // never released: the manifest is read once per run
  engine::Ref<engine::AssetBundle> mainAssetBundle;
  std::shared_ptr<engine::AssetBundleManifest> assetBundleManifest;
  std::function<void(const std::string&)> newLoaderEvent;
  std::function<void(AssetBundleLoader*)> errorEvent;
};

// Made on first use and never destroyed, so no destructor of it runs at program exit.
ManifestState& State() {
  static ManifestState* state = new ManifestState();
  return *state;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The manifest is needed for every bundle; without it bundles still load,
// only without their dependencies, so a missing one is reported and not thrown.
void Expect(bool ok, std::string_view what) {
  if (!ok) Log::LogErrorWithStack("Assert Failed! " + std::string(what));
}

}  // namespace

AssetBundleLoader::AssetBundleLoader() = default;
AssetBundleLoader::~AssetBundleLoader() = default;

// The key is lowered before the pool lookup, so "UI/Main" and "ui/main" share one loader. The mode
// counts only for the request that creates the loader; a later request with another mode joins the
// load already begun.
AssetBundleLoader* AssetBundleLoader::Load(std::string_view url, CAssetBundleLoaderDelegate callback,
                                           LoaderMode loaderMode) {
  LoaderDelgate adapted;
  // Without a callback the adapter stays empty, and AddCallback skips empty ones; wrapping an
  // empty callback would make a wrapper that throws when called.
  if (callback) {
    adapted = [callback = std::move(callback)](bool isOk, const ResourceObject& result) {
      callback(isOk, result.Bundle());
    };
  }
  return AutoNew<AssetBundleLoader>(ToLower(url), std::move(adapted), false, loaderMode);
}

void AssetBundleLoader::SetNewAssetBundleLoaderEvent(std::function<void(const std::string&)> handler) {
  State().newLoaderEvent = std::move(handler);
}

void AssetBundleLoader::SetAssetBundlerLoaderErrorEvent(std::function<void(AssetBundleLoader*)> handler) {
  State().errorEvent = std::move(handler);
}

void AssetBundleLoader::ResetManifest() {
  ManifestState& s = State();
  // Unloaded first, because the assignment below forgets the bundle.
  if (engine::AssetBundle* bundle = s.mainAssetBundle.Get()) bundle->Unload(true);
  s = ManifestState();
}

void AssetBundleLoader::PreLoadManifest(bool isForce) {
  ManifestState& s = State();
  if (s.hasPreloadAssetBundleManifest && !isForce) return;
  if (s.bytesLoader) {
    s.bytesLoader->ForceDispose();
    s.bytesLoader = nullptr;
  }
  if (engine::AssetBundle* old = s.mainAssetBundle.Get()) old->Unload(true);
  s.mainAssetBundle.Reset();
  s.assetBundleManifest.reset();
  // Set before the read, so a failed read is not repeated for every new bundle; only isForce or
  // ResetManifest leads to another try.
  s.hasPreloadAssetBundleManifest = true;

  const std::string path = KResourceModule::BundlesPathRelative() + KResourceModule::BuildPlatformName();
  // Read in Sync mode because the result is used on the next line, and the routine started by Init
  // looks up dependencies right away.
  s.bytesLoader = HotBytesLoader::Load(path, LoaderMode::Sync);
  const std::vector<std::uint8_t>* bytes = s.bytesLoader->Bytes();
  engine::AssetBundle* bundle = bytes ? engine::AssetBundle::LoadFromMemory(*bytes, path) : nullptr;
  Expect(bundle != nullptr, "AssetBundleManifest bundle " + path);
  if (!bundle) return;
  s.mainAssetBundle.Reset(bundle);
  engine::Asset* asset = bundle->LoadAsset(engine::AssetBundleManifest::kAssetName);
  s.assetBundleManifest = asset ? asset->Get<engine::AssetBundleManifest>() : nullptr;
  Expect(s.assetBundleManifest != nullptr, "AssetBundleManifest asset in " + path);
}

// The manifest comes first, since the routine consults it as its first step. The mode and the
// relative url are also set before StartRoutine, because the routine reads them from the loader.
void AssetBundleLoader::Init(std::string_view url, LoaderMode loaderMode) {
  PreLoadManifest(false);
  AbstractResourceLoader::Init(url);
  _loaderMode = loaderMode;
  if (State().newLoaderEvent) State().newLoaderEvent(std::string(url));
  _relativeResourceUrl = std::string(url);
  KResourceModule::LogRequest("AssetBundle", url);
  StartRoutine(LoadAssetBundle(Self<AssetBundleLoader>(), std::string(url)));
}

// Runs from dependencies to the finished bundle. The shared pointer keeps the loader alive while
// the routine waits, even if it is disposed meanwhile, and every exit goes through OnFinish so
// that waiting callbacks are answered.
engine::Routine AssetBundleLoader::LoadAssetBundle(std::shared_ptr<AssetBundleLoader> self, std::string url) {
  const std::string name = ToLower(url);
  if (const auto& manifest = State().assetBundleManifest) {
    for (const std::string& dependency : manifest->GetAllDependencies(name))
      self->_depLoaders.push_back(AssetBundleLoader::Load(dependency, nullptr, self->_loaderMode));
  }
  // A failed dependency does not stop its dependant.
  for (;;) {
    // Checked before the first wait, so when all dependencies have already completed no frame is
    // lost. Completed covers failed ones too.
    bool allDone = true;
    for (AssetBundleLoader* dependency : self->_depLoaders)
      if (!dependency->IsCompleted()) {
        allDone = false;
        break;
      }
    if (allDone) break;
    co_await engine::NextFrame{};
  }

  const std::string relativePath = KResourceModule::BundlesPathRelative() + url;
  std::shared_ptr<KAssetBundleParser> parser;
  if (KAssetBundleParser::OpensFiles()) {
    // Nothing needs the bytes as a whole: the bundle reads its entries from
    // the file as they are asked for, instead of holding the file in memory.
    std::optional<std::string> fullPath;
    if (KResourceModule::GetResourceFullPath(relativePath, false, fullPath, true) == GetResourceFullPathType::Invalid) {
      // The handler runs before OnFinish, so it sees a loader that has not completed yet.
      if (State().errorEvent) State().errorEvent(self.get());
      Log::Error("[AssetBundleLoader]Error Load Bytes AssetBundle: {0}", url);
      self->OnFinish(nullptr);
      co_return;
    }
    self->SetProgress(0.5f);
    parser = KAssetBundleParser::CreateFromFile(self->_relativeResourceUrl, std::move(*fullPath),
                                                self->_loaderMode == LoaderMode::Async);
  } else {
    HotBytesLoader* bytesLoader = HotBytesLoader::Load(relativePath, self->_loaderMode);
    while (!bytesLoader->IsCompleted()) co_await engine::NextFrame{};
    if (!bytesLoader->IsSuccess()) {
      if (State().errorEvent) State().errorEvent(self.get());
      Log::Error("[AssetBundleLoader]Error Load Bytes AssetBundle: {0}", url);
      // Given back, so a later load of this bundle reads the file again.
      bytesLoader->Release();
      self->OnFinish(nullptr);
      co_return;
    }
    self->SetProgress(0.5f);
    std::vector<std::uint8_t> bytes = bytesLoader->TakeBytesAndRelease();
    parser = KAssetBundleParser::Create(self->_relativeResourceUrl, std::move(bytes));
  }
  // Stored on the loader before waiting, so DoDispose can reach the parser even when the load is
  // given up below.
  self->_bundleParser = parser;
  while (!parser->IsFinished()) {
    // Nobody holds the loader any more. Finishing with null marks it as finished unused, so a
    // later request gets a fresh loader instead of this one without a bundle.
    if (self->IsReadyDisposed()) {
      self->OnFinish(nullptr);
      co_return;
    }
    // The parser fills the second half of the range: a parser progress of 0.5 is reported as 0.75.
    self->SetProgress(0.5f + 0.5f * parser->Progress());
    co_await engine::NextFrame{};
  }
  self->SetProgress(1);
  engine::AssetBundle* bundle = parser->Bundle();
  if (!bundle) Log::Error("[AssetBundleLoader]No bundle in the fetched bytes: {0}", self->_relativeResourceUrl);
  self->OnFinish(bundle);
}

void AssetBundleLoader::PushLoadedAsset(engine::Asset* getAsset) {
  if (getAsset) _loadedAssets.emplace_back(getAsset);
}

void AssetBundleLoader::Release() {
  // The base lowers the count first, so the facade's update sees the new value. Release(bool)
  // calls this override too, so it needs no version of its own.
  AbstractResourceLoader::Release();
  BundleResourceFunc::UpdateABLoaderRefCount();
}

// Runs once the load has ended: from Dispose for a completed loader, otherwise from OnFinish. Both
// lists are moved out before they are walked, so the members are already empty while other code
// runs.
void AssetBundleLoader::DoDispose() {
  if (_bundleParser) {
    _bundleParser->Dispose(false);
    _bundleParser.reset();
  }
  std::vector<AssetBundleLoader*> dependencies = std::move(_depLoaders);
  _depLoaders.clear();
  // Gives back the one reference taken in the routine. A dependency whose count reaches zero waits
  // for the next collection.
  for (AssetBundleLoader* dependency : dependencies) dependency->Release();
  std::vector<engine::Ref<engine::Asset>> assets = std::move(_loadedAssets);
  _loadedAssets.clear();
  for (auto& asset : assets) engine::Asset::Destroy(asset.Get());
}

}  // namespace avg
