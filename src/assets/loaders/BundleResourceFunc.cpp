/*
 * Turns a resource type and a short name into a bundle name and starts the matching asynchronous
 * load, for whole bundles or single assets. LoadAssetBundle records the loader it gets in a
 * process-wide map under that bundle name; the per-type bundle functions, when called directly,
 * record nothing. Lookup, release and clean-up work on that map, so they need the same type and
 * name as the load. Single assets, except in LoadUIImage and LoadAtlas, go through LoadAsset,
 * whose adapter runs LoadFromBundle when a loader delivers a bundle instead of an asset.
 */
#include "src/assets/loaders/BundleResourceFunc.h"

#include <unordered_map>

#include "engine/core/Routine.h"
#include "src/assets/preload/ABLoadingSystem.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/AppEngine.h"
#include "src/core/GameRegistry.h"

namespace avg {
namespace {

using ABDic = std::unordered_map<std::string, engine::Ref<AssetBundleLoader>, AbstractResourceLoader::UrlHash,
                                 std::equal_to<>>;

// Created on first use and never deleted, so the map is still valid while other static objects are
// destroyed at program exit.
ABDic& Dic() {
  static ABDic* dic = new ABDic();
  return *dic;
}

// Read from the configuration on each call; a missing setting gives "", and the bundle path then
// ends in a bare dot.
std::string AssetBundleExt() { return AppEngine::GetConfig(CorvexDefaultConfigs::AssetBundleExt).value_or(""); }

}  // namespace

void BundleResourceFunc::Reset() { Dic().clear(); }

// The result serves as key of the record map and as bundle path without extension. Image and role
// add no prefix, so an image and a role of the same name share one record: both give "hero" for
// "hero", while ui gives "ui/hero".
std::string BundleResourceFunc::GetABName(ENUM_RESTYPE type, std::string_view name) {
  switch (type) {
    case ENUM_RESTYPE::atlas: return "atlas/" + std::string(name);
    case ENUM_RESTYPE::bytefile: return "bytefile/" + std::string(name);
    case ENUM_RESTYPE::image: return std::string(name);
    case ENUM_RESTYPE::effect: return "effect/" + std::string(name);
    case ENUM_RESTYPE::scene: return "";
    case ENUM_RESTYPE::role: return std::string(name);
    case ENUM_RESTYPE::ui: return "ui/" + std::string(name);
    case ENUM_RESTYPE::font: return "font/" + std::string(name);
  }
  // Reached only by a value outside the listed enumerators, such as a number cast to the type.
  return "";
}

AssetBundleLoader* BundleResourceFunc::LoadTypedBundle(ENUM_RESTYPE type, std::string_view abname,
                                                       CAssetBundleLoaderDelegate handle) {
  // With the extension "ab", effect and "hit" load "effect/hit.ab". The record map uses the name
  // without the extension, so the two strings are not interchangeable.
  return AssetBundleLoader::Load(GetABName(type, abname) + "." + AssetBundleExt(), std::move(handle),
                                 LoaderMode::Async);
}

AssetBundleLoader* BundleResourceFunc::LoadAtlasAssetBundle(std::string_view abname,
                                                            CAssetBundleLoaderDelegate handle) {
  return LoadTypedBundle(ENUM_RESTYPE::atlas, abname, std::move(handle));
}
AssetBundleLoader* BundleResourceFunc::LoadByteFilesAssetBundle(std::string_view abname,
                                                                CAssetBundleLoaderDelegate handle) {
  return LoadTypedBundle(ENUM_RESTYPE::bytefile, abname, std::move(handle));
}
AssetBundleLoader* BundleResourceFunc::LoadImageAssetBundle(std::string_view abname,
                                                            CAssetBundleLoaderDelegate handle) {
  return LoadTypedBundle(ENUM_RESTYPE::image, abname, std::move(handle));
}
AssetBundleLoader* BundleResourceFunc::LoadEffectAssetBundle(std::string_view abname,
                                                             CAssetBundleLoaderDelegate handle) {
  return LoadTypedBundle(ENUM_RESTYPE::effect, abname, std::move(handle));
}
AssetBundleLoader* BundleResourceFunc::LoadCharaAssetBundle(std::string_view abname,
                                                            CAssetBundleLoaderDelegate handle) {
  return LoadTypedBundle(ENUM_RESTYPE::role, abname, std::move(handle));
}
AssetBundleLoader* BundleResourceFunc::LoadUIAssetBundle(std::string_view abname, CAssetBundleLoaderDelegate handle) {
  return LoadTypedBundle(ENUM_RESTYPE::ui, abname, std::move(handle));
}
AssetBundleLoader* BundleResourceFunc::LoadFontAssetBundle(std::string_view abname,
                                                           CAssetBundleLoaderDelegate handle) {
  return LoadTypedBundle(ENUM_RESTYPE::font, abname, std::move(handle));
}

AssetBundleLoader* BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE type, std::string_view abname,
                                                       CAssetBundleLoaderDelegate handle) {
  AssetBundleLoader* loader = nullptr;
  // Only one case runs, so `handle` is moved at most once. Scene leaves it unused and `loader`
  // null.
  switch (type) {
    case ENUM_RESTYPE::atlas: loader = LoadAtlasAssetBundle(abname, std::move(handle)); break;
    case ENUM_RESTYPE::bytefile: loader = LoadByteFilesAssetBundle(abname, std::move(handle)); break;
    case ENUM_RESTYPE::image: loader = LoadImageAssetBundle(abname, std::move(handle)); break;
    case ENUM_RESTYPE::effect: loader = LoadEffectAssetBundle(abname, std::move(handle)); break;
    case ENUM_RESTYPE::role: loader = LoadCharaAssetBundle(abname, std::move(handle)); break;
    case ENUM_RESTYPE::ui: loader = LoadUIAssetBundle(abname, std::move(handle)); break;
    case ENUM_RESTYPE::font: loader = LoadFontAssetBundle(abname, std::move(handle)); break;
    case ENUM_RESTYPE::scene: break;
  }
  Dic()[GetABName(type, abname)] = loader;
  return loader;
}

bool BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE type, std::string_view abname) {
  // Tests for the key alone, so true does not promise that GetABLoader returns a loader.
  return Dic().contains(GetABName(type, abname));
}

AssetBundleLoader* BundleResourceFunc::GetABLoader(ENUM_RESTYPE type, std::string_view abname) {
  auto it = Dic().find(GetABName(type, abname));
  // Null means either no record or a record whose reference holds nothing.
  return it == Dic().end() ? nullptr : it->second.Get();
}

void BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE type, std::string_view abname) {
  auto it = Dic().find(GetABName(type, abname));
  if (it == Dic().end()) return;
  AssetBundleLoader* loader = it->second.Get();
  if (!loader) return;
  // The count has to drop before Collect runs, so that the collection sees the new value. The
  // record is not erased here; UpdateABLoaderRefCount does that once the count is 0.
  loader->Release();
  KResourceModule::Collect();
}

void BundleResourceFunc::UpdateABLoaderRefCount() {
  ABDic& dic = Dic();
  if (dic.empty()) return;
  std::erase_if(dic, [](const auto& entry) {
    AssetBundleLoader* loader = entry.second.Get();
    // Records without a loader are kept, because there is no count to read from them. The null
    // test also has to come first to protect the RefCount call.
    return loader && loader->RefCount() == 0;
  });
}

void BundleResourceFunc::RemoveABLoader(std::string_view key) {
  std::string found;
  // The argument is a loader's Url, not a key of the map, so each record has to be compared. The
  // name is copied and erased after the loop, since erasing inside it would invalidate the
  // iterator the loop stands on.
  for (const auto& [name, loader] : Dic())
    if (loader && loader->Url() == key) found = name;
  if (!found.empty()) Dic().erase(found);
}

void BundleResourceFunc::AddFileLoader(AssetFileLoader* loader) {
  // Does nothing when no loading system is registered, so the loads also work without one.
  if (ABLoadingSystem* loading = GameRegistry::Get<ABLoadingSystem>()) loading->AddFileLoader(loader);
}

// Takes its arguments by value because they must outlive the caller's frame while the routine
// waits over several frames. `handle` must not be empty: it is called unchecked here, and the
// adapter in LoadAsset tests it beforehand.
engine::Routine BundleResourceFunc::LoadFromBundle(engine::Ref<engine::AssetBundle> bundle, std::string assetName,
                                                   AssetBundleLoadResult handle) {
  if (!bundle) {
    handle(false, nullptr);
    co_return;
  }
  if (bundle->IsStreamedSceneAssetBundle()) co_return;
  // The request is polled once per frame until done; only then is its asset read.
  std::shared_ptr<engine::AssetLoadRequest> request = bundle->LoadAssetAsync(assetName);
  while (!request->IsDone()) co_await engine::NextFrame{};
  engine::Asset* asset = request->GetAsset();
  // A bundle without that asset is a failed load, not a success with nothing.
  handle(asset != nullptr, asset);
}

AssetFileLoader* BundleResourceFunc::LoadAsset(const std::string& abname, std::string_view filename,
                                               std::string assetOfBundle, AssetBundleLoadResult handle) {
  // The adapter owns copies of the asset name and the callback, as it may run long after this call
  // returned. `assetOfBundle` matters only when the result is a bundle; an asset result is passed
  // on with its own success flag.
  auto adapter = [assetOfBundle = std::move(assetOfBundle), handle = std::move(handle)](
                     bool isOk, const ResourceObject& result) {
    if (engine::AssetBundle* bundle = result.Bundle()) {
      if (!handle) return;
      // The registry's owner hosts the wait; outside a running game the resource module does.
      engine::Component* host = GameRegistry::Owner();
      if (!host) host = KResourceModule::Instance();
      // From here LoadFromBundle decides success, so `isOk` is not forwarded: an open bundle that
      // lacks the asset still reports false.
      host->StartRoutine(LoadFromBundle(bundle, assetOfBundle, handle));
      return;
    }
    if (handle) handle(isOk, result);
  };
  return AssetFileLoader::newLoad(abname, filename, std::move(adapter), LoaderMode::Async);
}

AssetFileLoader* BundleResourceFunc::LoadImage(std::string_view abname, std::string_view filename,
                                               AssetBundleLoadResult handle) {
  AssetFileLoader* loader = LoadAsset(std::string(abname), filename, std::string(filename), std::move(handle));
  // Registration follows newLoad, so a callback that runs inside that call comes before the
  // loading system knows the loader.
  AddFileLoader(loader);
  return loader;
}

AssetFileLoader* BundleResourceFunc::LoadUIImage(std::string_view abname, std::string_view filename,
                                                 AssetBundleLoadResult handle) {
  AssetFileBridgeDelegate direct;
  // An empty `handle` must leave `direct` empty; wrapped in the lambda it would look callable and
  // throw std::bad_function_call when invoked. There is no bundle adapter here, so a delivered
  // bundle reaches the callback as it is.
  if (handle)
    direct = [handle = std::move(handle)](bool isOk, const ResourceObject& result) { handle(isOk, result); };
  return AssetFileLoader::newLoad(abname, filename, std::move(direct), LoaderMode::Async);
}

AssetFileLoader* BundleResourceFunc::LoadAtlas(std::string_view abname, std::string_view filename) {
  // No callback is passed, so the caller has to read the result from the returned loader.
  AssetFileLoader* loader =
      AssetFileLoader::newLoad(GetABName(ENUM_RESTYPE::atlas, abname), filename, nullptr, LoaderMode::Async);
  AddFileLoader(loader);
  return loader;
}

AssetFileLoader* BundleResourceFunc::LoadByteFile(std::string_view filename, AssetBundleLoadResult handle) {
  // One name serves three times: "items" gives the bundle "bytefile/items", the asset "items" and
  // the pool key "bytefile/items/items".
  return LoadAsset(GetABName(ENUM_RESTYPE::bytefile, filename), filename, std::string(filename), std::move(handle));
}

AssetFileLoader* BundleResourceFunc::LoadChara(std::string_view abname, std::string_view filename,
                                               AssetBundleLoadResult handle) {
  AssetFileLoader* loader = LoadAsset(std::string(abname), filename, std::string(filename), std::move(handle));
  AddFileLoader(loader);
  return loader;
}

AssetFileLoader* BundleResourceFunc::LoadUI(std::string_view abname, AssetBundleLoadResult handle) {
  // The asset is named like the bundle without its prefix: "shop" loads the asset "shop" from
  // "ui/shop".
  return LoadAsset(GetABName(ENUM_RESTYPE::ui, abname), abname, std::string(abname), std::move(handle));
}

AssetFileLoader* BundleResourceFunc::LoadEffect(std::string_view abname, std::string_view filename,
                                                AssetBundleLoadResult handle) {
  // The fallback asset is `abname`, not `filename`. With "hit" and an empty filename the loader
  // delivers the bundle "effect/hit", and the adapter then loads the asset "hit" from it.
  AssetFileLoader* loader =
      LoadAsset(GetABName(ENUM_RESTYPE::effect, abname), filename, std::string(abname), std::move(handle));
  AddFileLoader(loader);
  return loader;
}

}  // namespace avg
