#pragma once
// The asynchronous load of the asset a script names by its bundle folder
// ("image/older/room"): the bundle is that folder (packed as "<folder>."
// followed by the configured extension) and the asset is the folder's last
// name, as the packer names a bundle's main asset.
#include <string>
#include <string_view>

#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/LoaderMode.h"

namespace avg {

inline void LoadScriptAsset(std::string_view path, AssetFileBridgeDelegate done) {
  const std::size_t slash = path.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  AssetFileLoader::newLoad(path, last, std::move(done), LoaderMode::Async);
}

}  // namespace avg
