#pragma once
// Turns one bundle file (a path under the bundle folder, lower case) into a
// loaded bundle, after loading the bundles the manifest says it depends on.
// Disposing it unloads the bundle, destroys the assets loaded out of it and
// releases its dependencies, so a dependency stays loaded while any bundle
// that needs it is.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Ref.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/LoaderMode.h"

namespace avg {

class KAssetBundleParser;

using CAssetBundleLoaderDelegate = std::function<void(bool isOk, engine::AssetBundle* ab)>;

class AssetBundleLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "AssetBundleLoader";

  // Pooled by the url in lower case.
  static AssetBundleLoader* Load(std::string_view url, CAssetBundleLoaderDelegate callback = nullptr,
                                 LoaderMode loaderMode = LoaderMode::Async);
  // Reads the platform's manifest bundle "<bundle folder><platform>" once
  // (again with isForce, dropping the one read before).
  static void PreLoadManifest(bool isForce);

  // Raised with the url of every new bundle loader.
  static void SetNewAssetBundleLoaderEvent(std::function<void(const std::string&)> handler);
  // Raised with the loader when reading its bytes fails.
  static void SetAssetBundlerLoaderErrorEvent(std::function<void(AssetBundleLoader*)> handler);
  // The manifest and both events are the main scene's: at its end this
  // unloads the manifest bundle and forgets them (its bytes loader goes with
  // the pools), so the next main scene reads the manifest afresh.
  static void ResetManifest();

  // The result as a bundle; null for anything else.
  engine::AssetBundle* Bundle() const { return ResultObject().Bundle(); }
  const std::string& RelativeResourceUrl() const { return _relativeResourceUrl; }
  // Records an asset loaded out of this bundle; it is destroyed with the loader.
  void PushLoadedAsset(engine::Asset* getAsset);

  ~AssetBundleLoader() override;

  using AbstractResourceLoader::Release;
  // Also drops the facade's records of bundle loaders nobody holds any more.
  void Release() override;

 protected:
  friend class AbstractResourceLoader;
  AssetBundleLoader();
  void Init(std::string_view url, LoaderMode loaderMode);
  void DoDispose() override;

 private:
  static engine::Routine LoadAssetBundle(std::shared_ptr<AssetBundleLoader> self, std::string url);

  std::shared_ptr<KAssetBundleParser> _bundleParser;
  std::string _relativeResourceUrl;
  std::vector<engine::Ref<engine::Asset>> _loadedAssets;
  LoaderMode _loaderMode = LoaderMode::Async;
  std::vector<AssetBundleLoader*> _depLoaders;
};

}  // namespace avg
