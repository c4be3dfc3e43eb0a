#pragma once
// Where the preload steps get their bundles and table files from: the
// bundle facade, reached through three replaceable functions so that tests
// can answer from memory. Reset() points them back at the facade; the main
// scene's end does so (MainSceneState), so a replacement lasts one scene.
#include <functional>
#include <string>

#include "src/assets/tables/ENUM_RESTYPE.h"
#include "src/assets/loaders/ResourceObject.h"

namespace avg {

struct PreloadBundleSource {
  // BundleResourceFunc::LoadByteFile: the text asset `fileName` of bundle
  // "bytefile/{fileName}"; `done` gets the ok flag and the loaded object.
  using LoadByteFileFn =
      std::function<void(const std::string& fileName, std::function<void(bool ok, const ResourceObject& loaded)> done)>;
  // BundleResourceFunc::IsHasABLoader.
  using IsHasABLoaderFn = std::function<bool(ENUM_RESTYPE type, const std::string& abName)>;
  // BundleResourceFunc::LoadAssetBundle; `done` gets the ok flag.
  using LoadAssetBundleFn =
      std::function<void(ENUM_RESTYPE type, const std::string& abName, std::function<void(bool ok)> done)>;

  static LoadByteFileFn LoadByteFile;
  static IsHasABLoaderFn IsHasABLoader;
  static LoadAssetBundleFn LoadAssetBundle;

  static void Reset();
};

}  // namespace avg
