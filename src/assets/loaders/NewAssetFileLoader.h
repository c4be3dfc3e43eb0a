#pragma once
// The path-based asset loader of the game's shared functions: pooled by the
// path unchanged, it loads the bundle at that path and the asset named by the
// path's file name without extension, in lower case. A pool of its own,
// apart from AssetFileLoader's.
#include <string_view>

#include "src/assets/loaders/AssetFileLoader.h"

namespace avg {

class NewAssetFileLoader : public AssetFileLoader {
 public:
  static constexpr std::string_view kKindName = "NewAssetFileLoader";

  static NewAssetFileLoader* Load(std::string_view path, AssetFileBridgeDelegate assetFileLoadedCallback,
                                  LoaderMode loaderMode);

 protected:
  friend class AbstractResourceLoader;
  NewAssetFileLoader() = default;
  void Init(std::string_view url, LoaderMode loaderMode) { AssetFileLoader::Init(url, loaderMode); }
};

}  // namespace avg
