#pragma once
// Where the preload steps get their bundles and table files from. The steps
// call these instead of the bundle facade until that facade is in place;
// tests point them at in-memory files. Unset, a step's load never starts and
// the step stays Running.
#include <functional>
#include <string>

#include "engine/assets/TextAsset.h"
#include "src/assets/ENUM_RESTYPE.h"

namespace avg {

struct PreloadBundleSource {
  // Loads the text asset `fileName` of bundle "bytefile/{fileName}"; `done`
  // gets the ok flag and the asset (null when the load failed).
  using LoadByteFileFn =
      std::function<void(const std::string& fileName, std::function<void(bool ok, const engine::TextAsset* text)> done)>;
  using IsHasABLoaderFn = std::function<bool(ENUM_RESTYPE type, const std::string& abName)>;
  using LoadAssetBundleFn =
      std::function<void(ENUM_RESTYPE type, const std::string& abName, std::function<void(bool ok)> done)>;

  static inline LoadByteFileFn LoadByteFile;
  static inline IsHasABLoaderFn IsHasABLoader;
  static inline LoadAssetBundleFn LoadAssetBundle;

  static void Reset() {
    LoadByteFile = nullptr;
    IsHasABLoader = nullptr;
    LoadAssetBundle = nullptr;
  }
};

}  // namespace avg
