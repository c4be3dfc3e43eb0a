#pragma once
// A loaded asset: one entry of a bundle (or one file of the built-in resource
// folder) turned into engine objects. A picture gives a Texture and a Sprite
// over it, an atlas a SpriteAtlas, a material a Material, and so on; ask for
// the part you want with Get<T>().
//
// Assets are owned by the asset store. Hold an Asset* for the moment or an
// engine::Ref<Asset> across frames: Destroy (or unloading the bundle together
// with its objects) frees the asset, and every Ref to it reads empty.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class AssetBundle;

// The objects an entry turned into. A part is "owned" when the asset made it;
// parts borrowed from other assets (an atlas page picture) are not freed
// with this one.
class AssetParts {
 public:
  template <typename T>
  void Add(std::shared_ptr<T> part, bool owned = true) {
    if (part) parts_.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(part)), owned, nullptr});
  }
  // Frees a part's memory at once when its asset is destroyed, even if
  // others still hold it (a texture's pixels).
  template <typename T>
  void AddReleasing(std::shared_ptr<T> part, void (*release)(void*)) {
    if (part) parts_.push_back({std::type_index(typeid(T)), std::shared_ptr<void>(std::move(part)), true, release});
  }
  bool Empty() const { return parts_.empty(); }

 private:
  friend class Asset;
  struct Part {
    std::type_index type;
    std::shared_ptr<void> object;
    bool owned;
    void (*release)(void*);
  };
  std::vector<Part> parts_;
};

class Asset : public Identity {
 public:
  Asset(std::string name, std::string entry, std::string kind, AssetParts parts);
  ~Asset() override;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // The name loaders ask for: the entry's file name without its kind suffix.
  const std::string& Name() const { return name_; }
  // Renames the asset object (loaders label what they loaded); lookups in
  // its bundle go by entry and are not affected.
  void SetName(std::string name) { name_ = std::move(name); }
  // "<name> (<kind>)", the object's text form in log lines and labels.
  std::string ToText() const { return name_ + " (" + kind_ + ")"; }
  // The entry's full name in its archive (or its file path in the resource folder).
  const std::string& EntryName() const { return entry_; }
  // The kind's name: "picture", "atlas", "template", "text"...
  const std::string& Kind() const { return kind_; }
  // The bundle it came from; null for resource-folder assets and after the
  // bundle was unloaded without its objects.
  AssetBundle* Bundle() const { return bundle_.Get(); }

  template <typename T>
  std::shared_ptr<T> Get() const {
    for (const auto& p : parts_.parts_)
      if (p.type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(p.object);
    return nullptr;
  }
  template <typename T>
  bool Is() const {
    return Has(std::type_index(typeid(T)));
  }
  bool Has(std::type_index type) const;

  // Frees the asset now: owned parts are released, the asset is deleted and
  // every Ref to it reads empty. Null and already-destroyed assets are ignored.
  static void Destroy(Asset* asset);
  // Number of live assets (tests and leak checks). The store is the run's:
  // each runtime's end destroys every asset still in it (registered in
  // Asset.cpp), as it unloads every bundle (AssetBundle.h).
  static std::size_t LiveCount();

  // For the loaders: hands a new asset to the store.
  static Asset* Store(std::unique_ptr<Asset> asset, AssetBundle* bundle);
  // Destroys the assets left alive by a bundle unloaded without its objects
  // that nothing holds any part of any more (a form template's pictures once
  // its copies are gone); gives the number destroyed. A part counts as held
  // by others beyond the one hold each later part of its asset may have on
  // it (a picture's sprite on its texture). Assets of loaded bundles and of
  // the resource folder stay.
  static std::size_t DestroyUnusedOrphans();

 private:
  std::string name_;
  std::string entry_;
  std::string kind_;
  AssetParts parts_;
  Ref<AssetBundle> bundle_;
  bool fromBundle_ = false;
};

}  // namespace engine
