#pragma once
// The one facade through which the game loads asset bundles and single
// assets by resource type and name. Bundles are named by type
// (GetABName) and found as that name + "." + the configured AssetBundleExt
// under the bundle folder. Bundles opened with LoadAssetBundle are recorded
// by name until given back with ReleaseABLoader; single assets come from the
// pooled AssetFileLoader, and the caller owns one reference on the loader
// each call returns (given back with Release).
//
// Callbacks may run inside the call, when the pooled loader has already
// finished, or on a later frame.
#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/AssetBundle.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/tables/ENUM_RESTYPE.h"
#include "src/assets/loaders/ResourceObject.h"

namespace engine { class Routine; }

namespace avg {

// The result of an asset load: whether it worked and the asset (or, for an
// empty asset name, the bundle).
using AssetBundleLoadResult = std::function<void(bool isOk, const ResourceObject& asset)>;

class BundleResourceFunc {
 public:
  // atlas "atlas/{0}", bytefile "bytefile/{0}", image and role the name
  // itself, effect "effect/{0}", ui "ui/{0}", font "font/{0}"; scene and
  // anything else "".
  static std::string GetABName(ENUM_RESTYPE type, std::string_view name);

  // ---- bundles
  // Opens the bundle of that type and records it under GetABName (replacing
  // what was there). Scene and unknown types start nothing, record no
  // loader under "" and give null.
  static AssetBundleLoader* LoadAssetBundle(ENUM_RESTYPE type, std::string_view abname,
                                            CAssetBundleLoaderDelegate handle);
  static AssetBundleLoader* LoadAtlasAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle);
  static AssetBundleLoader* LoadByteFilesAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle);
  static AssetBundleLoader* LoadImageAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle);
  static AssetBundleLoader* LoadEffectAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle);
  static AssetBundleLoader* LoadCharaAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle);
  static AssetBundleLoader* LoadUIAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle);
  static AssetBundleLoader* LoadFontAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle);

  // Whether a record exists (also one that holds no loader).
  static bool IsHasABLoader(ENUM_RESTYPE type, std::string_view abname);
  static AssetBundleLoader* GetABLoader(ENUM_RESTYPE type, std::string_view abname);
  // Gives back the recorded reference and collects at once; nothing for a
  // name that has no loader recorded.
  static void ReleaseABLoader(ENUM_RESTYPE type, std::string_view abname);
  // Drops the records of loaders whose count is 0 (after every bundle release).
  static void UpdateABLoaderRefCount();
  // Drops the record of the loader whose Url is `key`.
  static void RemoveABLoader(std::string_view key);
  static void UnloadResLoader() {}
  // The records are the main scene's: at its end they are dropped without
  // giving anything back (the pools' reset disposes the loaders).
  static void Reset();

  // ---- single assets
  static AssetFileLoader* LoadImage(std::string_view abname, std::string_view filename, AssetBundleLoadResult handle);
  static AssetFileLoader* LoadUIImage(std::string_view abname, std::string_view filename, AssetBundleLoadResult handle);
  static AssetFileLoader* LoadAtlas(std::string_view abname, std::string_view filename);
  // `handle` may be null.
  static AssetFileLoader* LoadByteFile(std::string_view filename, AssetBundleLoadResult handle);
  static AssetFileLoader* LoadChara(std::string_view abname, std::string_view filename, AssetBundleLoadResult handle);
  static AssetFileLoader* LoadUI(std::string_view abname, AssetBundleLoadResult handle);
  static AssetFileLoader* LoadEffect(std::string_view abname, std::string_view filename, AssetBundleLoadResult handle);

 private:
  static AssetBundleLoader* LoadTypedBundle(ENUM_RESTYPE type, std::string_view abname,
                                            CAssetBundleLoaderDelegate handle);
  // newLoad(bundle, asset) with the adapter; `assetOfBundle` is loaded when
  // the loader delivers the bundle itself.
  static AssetFileLoader* LoadAsset(const std::string& abname, std::string_view filename, std::string assetOfBundle,
                                    AssetBundleLoadResult handle);
  static engine::Routine LoadFromBundle(engine::Ref<engine::AssetBundle> bundle, std::string assetName,
                                        AssetBundleLoadResult handle);
  static void AddFileLoader(AssetFileLoader* loader);
};

}  // namespace avg
