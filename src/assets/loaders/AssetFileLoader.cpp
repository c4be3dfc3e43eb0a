/*
 * Loads a single asset, either from the Resources folder or out of a bundle, as a config switch
 * decides at the start of each load. The static load functions build the pool key and pass on the
 * asset and bundle names; Init then starts one routine that does the work and ends in OnFinish. In
 * bundle mode the loader holds one reference on a pooled AssetBundleLoader and registers the asset
 * there, so the asset lives as long as that bundle loader. DoDispose undoes whichever way was
 * taken.
 */
#include "src/assets/loaders/AssetFileLoader.h"

#include <cctype>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Format.h"
#include "engine/core/Routine.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/AppEngine.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"

namespace avg {
namespace {

std::string AssetBundleExt() { return AppEngine::GetConfig(CorvexDefaultConfigs::AssetBundleExt).value_or(""); }

// A missing or unreadable setting counts as 0, which selects the Resources folder.
bool ReadIsLoadAssetBundle() {
  std::optional<std::string> text = AppEngine::GetConfig("Corvex", "IsLoadAssetBundle", true);
  if (!text) return false;
  return ParseNumber<int>(*text, {.plus = NumberSyntax::Plus::Skipped}).value_or(0) != 0;
}

// Everything from the last dot of the last path element is the extension.
std::string_view WithoutExtension(std::string_view path) {
  std::size_t slash = path.rfind('/');
  // A dot counts only inside the last element: in "a.b/c" the dot is at 1 and the element starts
  // at 4, so the path is returned unchanged.
  std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  return dot != std::string_view::npos && dot >= start ? path.substr(0, dot) : path;
}

}  // namespace

// Only the last extension goes: "UI/Main.Panel.ab" gives "main.panel".
std::string AssetFileLoader::AssetNameOfPath(std::string_view path) {
  std::string_view stem = WithoutExtension(path);
  std::size_t slash = stem.rfind('/');
  if (slash != std::string_view::npos) stem.remove_prefix(slash + 1);
  std::string name(stem);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// The key names the asset and the bundle path goes along separately. With the extension "ab",
// bundle "ui/icons" and file "star" give the key "ui/icons/star" and the bundle "ui/icons.ab". Two
// files of one bundle thus have two loaders here that share one bundle loader.
AssetFileLoader* AssetFileLoader::newLoad(std::string_view abname, std::string_view filename,
                                          AssetFileBridgeDelegate assetFileLoaderedallback, LoaderMode loaderMode) {
  std::string key = std::string(abname) + "/" + std::string(filename);
  std::string bundlePath = std::string(abname) + "." + AssetBundleExt();
  return AutoNew<AssetFileLoader>(key, std::move(assetFileLoaderedallback), false, loaderMode, std::string(filename),
                                  std::move(bundlePath));
}

// Each call makes a loader outside the pool, so Find does not see it and it needs its own Release.
// No bundle name is passed, so the key serves as the bundle path.
AssetFileLoader* AssetFileLoader::newLoadCreateNew(std::string_view path, std::string_view filename,
                                                   AssetFileBridgeDelegate assetFileLoaderedallback,
                                                   LoaderMode loaderMode) {
  std::string key = std::string(path) + "." + AssetBundleExt();
  return AutoNew<AssetFileLoader>(key, std::move(assetFileLoaderedallback), true, loaderMode, std::string(filename));
}

AssetFileLoader* AssetFileLoader::Load(std::string_view path, AssetFileBridgeDelegate assetFileLoadedCallback,
                                       LoaderMode loaderMode) {
  std::string key = std::string(path) + AssetBundleExt();
  return AutoNew<AssetFileLoader>(key, std::move(assetFileLoadedCallback), false, loaderMode);
}

bool AssetFileLoader::IsBundleResourceExist(std::string_view url) {
  std::string lower(url);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return KResourceModule::IsResourceExist(KResourceModule::BundlesPathRelative() + lower + AssetBundleExt());
}

// Follows the bundle alone; it is 0 before the bundle loader is set, after it is given back, and
// for loads from Resources.
float AssetFileLoader::Progress() const { return _bundleLoader ? _bundleLoader->Progress() : 0; }

void AssetFileLoader::Init(std::string_view url, LoaderMode loaderMode, std::optional<std::string> assetName,
                           std::optional<std::string> abname) {
  AbstractResourceLoader::Init(url);
  // The routine takes its strings by value, so they outlive this call across its waits.
  StartRoutine(_InitABFile(Self<AssetFileLoader>(), Url(), loaderMode, std::move(assetName), std::move(abname)));
}

void AssetFileLoader::ReleaseBundleLoader() {
  // Forgotten as it is given back, so the disposal does not give it back twice.
  if (AssetBundleLoader* loader = _bundleLoader) {
    _bundleLoader = nullptr;
    loader->Release();
  }
}

engine::Routine AssetFileLoader::_InitABFile(std::shared_ptr<AssetFileLoader> self, std::string path,
                                             LoaderMode loaderMode, std::optional<std::string> assetName,
                                             std::optional<std::string> abname) {
  const double begin = RealTime();
  // Kept on the loader because DoDispose must free the asset the way it was loaded, even if the
  // setting has changed since.
  self->_isLoadAssetBundle = ReadIsLoadAssetBundle();
  ResourceObject result;
  if (!self->_isLoadAssetBundle) {
    engine::Asset* asset = engine::Resources::Load(WithoutExtension(path));
    if (!asset) Log::Error("Asset is NULL(from Resources Folder): {0}", path);
    if (asset) asset->SetName(engine::Format("{0}~{1}", asset->ToText(), self->Url()));
    result = asset;
  } else {
    AssetBundleLoader* bundleLoader = AssetBundleLoader::Load(abname ? *abname : path, nullptr, loaderMode);
    self->_bundleLoader = bundleLoader;
    while (!bundleLoader->IsCompleted()) {
      co_await engine::NextFrame{};
      // The last holder has let go during the wait, so the bundle reference is returned at once
      // and the asset is not loaded.
      if (self->IsReadyDisposed()) {
        self->ReleaseBundleLoader();
        self->OnFinish(nullptr);
        co_return;
      }
    }
    if (!bundleLoader->IsSuccess()) {
      Log::Error("[AssetFileLoader]Load BundleLoader Failed(Error) when Finished: {0}", path);
      self->ReleaseBundleLoader();
      self->OnFinish(nullptr);
      co_return;
    }
    engine::Ref<engine::AssetBundle> bundle(bundleLoader->Bundle());
    // An empty name asks for the bundle itself, no name means the asset named after the path, and
    // any other name is used as given.
    if (assetName && assetName->empty()) {
      result = bundle.Get();
    } else {
      const std::string name = assetName ? *assetName : AssetNameOfPath(path);
      if (bundle->IsStreamedSceneAssetBundle()) {
        // No asset is loaded by name from a scene bundle; the marker stands in as the result, so
        // that the load does not count as failed.
        result = ResourceObject::Marker(KResourceModule::Instance());
      } else {
        engine::Asset* asset = nullptr;
        // The Sync branch has no wait, so with a bundle that is already complete the whole load
        // ends within the first run of the routine.
        if (loaderMode == LoaderMode::Sync) {
          asset = bundle->LoadAsset(name);
        } else {
          std::shared_ptr<engine::AssetLoadRequest> request = bundle->LoadAssetAsync(name);
          while (!request->IsDone()) co_await engine::NextFrame{};
          asset = request->GetAsset();
        }
        // The bundle loader may have been let go while the asset loaded.
        if (asset && self->_bundleLoader) self->_bundleLoader->PushLoadedAsset(asset);
        if (asset) asset->SetName(engine::Format("{0}~{1}", asset->ToText(), self->Url()));
        result = asset;
      }
      KResourceModule::LogLoadTime("AssetFileBridge", path, begin);
      if (result.IsNull()) Log::Error("Asset is NULL: {0}", path);
    }
  }
  // A null result is recorded as an error here. If the loader was disposed during the load, this
  // call also runs DoDispose.
  self->OnFinish(std::move(result));
}

// In bundle mode only the reference is returned: the asset was handed to the bundle loader, which
// destroys it on its own disposal, and other holders may still keep that loader alive.
void AssetFileLoader::DoDispose() {
  ReleaseBundleLoader();
  if (!_isLoadAssetBundle) engine::Resources::UnloadAsset(Asset());
}

}  // namespace avg
