#pragma once
// Delivers one engine asset (a picture, a template, a text asset, an atlas,
// a sound) out of one bundle, or out of the built-in resource folder when the
// configuration turns bundles off ("Corvex"/IsLoadAssetBundle "0"). It holds
// one reference on its bundle loader for as long as it lives, so the bundle
// stays loaded while any asset loader that uses it is alive.
//
// Pool keys:
//   newLoad(abname, filename)       "{abname}/{filename}"; bundle abname + "." + ext; asset filename
//   newLoadCreateNew(path, filename) not pooled;          bundle path + "." + ext;   asset filename
//   Load(path)                      path + ext;           bundle path + ext;         asset: file name of
//                                                         the key without extension, lower case
// An empty filename (newLoad) delivers the bundle itself.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/LoaderMode.h"

namespace avg {

class AssetBundleLoader;

using AssetFileBridgeDelegate = std::function<void(bool isOk, const ResourceObject& resultObj)>;

class AssetFileLoader : public AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "AssetFileLoader";

  static AssetFileLoader* newLoad(std::string_view abname, std::string_view filename,
                                  AssetFileBridgeDelegate assetFileLoaderedallback, LoaderMode loaderMode);
  static AssetFileLoader* newLoadCreateNew(std::string_view path, std::string_view filename,
                                           AssetFileBridgeDelegate assetFileLoaderedallback, LoaderMode loaderMode);
  static AssetFileLoader* Load(std::string_view path, AssetFileBridgeDelegate assetFileLoadedCallback,
                               LoaderMode loaderMode);
  // Whether the bundle file of `url` exists in either data folder.
  static bool IsBundleResourceExist(std::string_view url);

  // The result as an asset; null for anything else.
  engine::Asset* Asset() const { return ResultObject().Asset(); }
  // The bundle loader's progress; 0 without one.
  float Progress() const override;
  AssetBundleLoader* BundleLoader() const { return _bundleLoader; }
  bool IsLoadAssetBundle() const { return _isLoadAssetBundle; }

 protected:
  friend class AbstractResourceLoader;
  AssetFileLoader() = default;
  // No asset name: the one derived from the path. No bundle path: the loader's own path.
  void Init(std::string_view url, LoaderMode loaderMode, std::optional<std::string> assetName = std::nullopt,
            std::optional<std::string> abname = std::nullopt);
  // Gives back the bundle reference; in built-in-resource mode frees the asset.
  void DoDispose() override;

  // "a/b/MixedCase.ext" -> "mixedcase".
  static std::string AssetNameOfPath(std::string_view path);

 private:
  static engine::Routine _InitABFile(std::shared_ptr<AssetFileLoader> self, std::string path, LoaderMode loaderMode,
                                     std::optional<std::string> assetName, std::optional<std::string> abname);
  void ReleaseBundleLoader();

  bool _isLoadAssetBundle = false;
  AssetBundleLoader* _bundleLoader = nullptr;
};

}  // namespace avg
