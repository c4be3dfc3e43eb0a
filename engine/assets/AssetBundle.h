#pragma once
// Asset bundles: zip archives opened from a file, read entry by entry as
// assets are asked for (only the archive's directory stays in memory), or
// from bytes that stay in memory for the bundle's life. Entries are turned
// into assets on demand, once (a second load of the same asset gives the
// same Asset until it is destroyed).
//
// A bundle's main asset is its first entry in archive order (the packer
// writes the one named in the bundle's description first). A bundle whose
// entries are all scenes is a scene bundle.
//
// Asynchronous work finishes on a later frame, in the BeforeUpdate phase,
// higher priority first and in start order among equals; without a running
// frame loop it finishes inside the call. Failures are logged and reported:
// a null bundle or asset, or a request that completes not-ok.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"

namespace engine {

class AssetBundle;
class ZipArchive;
struct BundleEntry;

// Opening a bundle on a later frame.
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  // The bundle once done; null before that and when opening failed.
  AssetBundle* Bundle() const { return bundle_.Get(); }

 private:
  friend class AssetBundle;
  Ref<AssetBundle> bundle_;
};

// Loading one asset on a later frame.
class AssetLoadRequest : public AsyncOperation {
 public:
  // The asset once done; null before that and when the load failed.
  Asset* GetAsset() const { return asset_.Get(); }

 private:
  friend class AssetBundle;
  Ref<Asset> asset_;
};

class AssetBundle : public Identity {
 public:
  // Opens the archive in `bytes` (kept by the bundle, never copied). `name`
  // only labels log lines. Null (logged) when the bytes are not a readable
  // archive.
  static AssetBundle* LoadFromMemory(std::vector<std::uint8_t> bytes, std::string_view name = {});
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes,
                                                                       std::string_view name = {}, int priority = 0);
  // Opens the archive file at `path`, which stays open (not read whole)
  // until the bundle is unloaded. Null (logged) when the file cannot be
  // read or is not a readable archive.
  static AssetBundle* LoadFromFile(const std::string& path, std::string_view name = {});
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path, std::string_view name = {},
                                                                     int priority = 0);
  // Every loaded bundle in load order. The list is the run's: each
  // runtime's end unloads every bundle with its objects (registered in
  // AssetBundle.cpp), so the next run starts with none loaded.
  static std::vector<AssetBundle*> AllLoaded();
  static void UnloadAllAssetBundles(bool unloadAllLoadedObjects);

  ~AssetBundle() override;
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& Name() const { return name_; }
  // Asset names in archive order (directories left out).
  std::vector<std::string> AllAssetNames() const;
  std::size_t AssetCount() const;
  // Whether an asset answers to `name` (of any type, or providing `type`).
  bool Contains(std::string_view name) const;
  bool Contains(std::string_view name, std::type_index type) const;
  bool IsStreamedSceneAssetBundle() const { return sceneBundle_; }
  // The names of the scenes of a scene bundle.
  std::vector<std::string> AllScenePaths() const;

  // An asset by name: its asset name, its entry name, or its entry name
  // without the kind suffix, case-insensitively. With a type, the first
  // matching entry that provides it. Null (logged) when there is none or it
  // does not load.
  Asset* LoadAsset(std::string_view name);
  Asset* LoadAsset(std::string_view name, std::type_index type);
  template <typename T>
  Asset* LoadAsset(std::string_view name) {
    return LoadAsset(name, std::type_index(typeid(T)));
  }
  std::shared_ptr<AssetLoadRequest> LoadAssetAsync(std::string_view name, int priority = 0);
  std::shared_ptr<AssetLoadRequest> LoadAssetAsync(std::string_view name, std::type_index type, int priority = 0);
  // The first entry's asset; null for an empty bundle.
  Asset* MainAsset();

  // Closes the archive and frees its bytes. With unloadAllLoadedObjects the
  // assets loaded from it are destroyed too; otherwise they stay, detached.
  // The bundle is deleted: Refs to it read empty afterwards.
  void Unload(bool unloadAllLoadedObjects);

 private:
  AssetBundle(std::vector<std::uint8_t> bytes, std::string name);
  static AssetBundle* Open(std::vector<std::uint8_t> bytes, std::string name);
  static AssetBundle* OpenFile(const std::string& path, std::string name);
  // Indexes a bundle whose archive is open and records it as loaded; null
  // (and the bundle deleted) on failure.
  static AssetBundle* Adopt(std::unique_ptr<AssetBundle> b);
  bool Index();
  // Entries answering to `name` (and providing `type`, unless null), in archive order.
  const BundleEntry* FindEntry(std::string_view name, const std::type_index* type) const;
  Asset* LoadEntry(const BundleEntry& entry);
  Asset* LoadQuiet(std::string_view name, std::type_index type);
  friend class AssetResolver;

  std::string name_;
  // Shared with the assets that keep a stored entry's bytes as they lie
  // (fonts), which may outlive the bundle; null for a bundle read from its
  // file.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::unique_ptr<ZipArchive> archive_;
  std::vector<BundleEntry> entries_;
  std::unordered_map<std::string, std::vector<std::size_t>> lookup_;  // lower-case names -> entries
  bool sceneBundle_ = false;
};

}  // namespace engine
