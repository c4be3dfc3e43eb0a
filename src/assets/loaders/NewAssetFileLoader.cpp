/*
 * Forwards the path unchanged to AutoNew, with the mode that Init later hands to the inherited
 * loading code.
 */
#include "src/assets/loaders/NewAssetFileLoader.h"

namespace avg {

NewAssetFileLoader* NewAssetFileLoader::Load(std::string_view path, AssetFileBridgeDelegate assetFileLoadedCallback,
                                             LoaderMode loaderMode) {
  return AutoNew<NewAssetFileLoader>(path, std::move(assetFileLoadedCallback), false, loaderMode);
}

}  // namespace avg
