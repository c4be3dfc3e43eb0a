#pragma once
// The built-in resource folder (Paths::ResourcesPath()): assets loaded by a
// relative path without extension. "AppConfigs" finds "AppConfigs.ini" (or
// .txt, .bytes, ...), "image/bg/bg01" finds "image/bg/bg01.png": the first
// file named by the path plus a registered kind suffix, longest suffix
// first, or the path itself when it names a file. A second load of the same
// path gives the same Asset until it is destroyed. The lookup cache is the
// run's: each runtime's end empties it (registered in Resources.cpp), as it
// empties the asset store (Asset.h).
//
// References inside such an asset (a template's sprites) are looked up next
// to it in the same folder, then in the loaded bundles.
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/assets/Asset.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

class Resources {
 public:
  // Null (logged) when no file matches, the path is not allowed (absolute,
  // or leaving the folder with ".."), or the file does not load.
  static Asset* Load(std::string_view path);
  static Asset* Load(std::string_view path, std::type_index type);
  template <typename T>
  static Asset* Load(std::string_view path) {
    return Load(path, std::type_index(typeid(T)));
  }
  // Frees an asset (as Asset::Destroy).
  static void UnloadAsset(Asset* asset) { Asset::Destroy(asset); }
  // Assets are freed when destroyed, so what is left to collect is the
  // unused leftovers of unloaded bundles (Asset::DestroyUnusedOrphans) and
  // the lookup entries of destroyed ones: they go, and the operation is done
  // at once.
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
};

}  // namespace engine
