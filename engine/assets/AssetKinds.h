#pragma once
// Asset kinds by entry suffix. An entry's kind is the registered suffix that
// ends its file name (longest first, case-insensitive): "bg01.png" is a
// picture named "bg01", "uitalk.template.json" a template named "uitalk". An
// entry with no registered suffix is a text or byte asset named without its
// last extension.
//
// Kinds whose objects live in other engine folders plug in here with
// Register, so this folder needs none of them to build. The registry says
// what the program can load, so it outlives every runtime.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/canvas/Template.h"
#include "engine/render/Texture.h"

namespace engine {

// Finds the assets an entry refers to (an atlas's page picture, a material's
// textures, a template's sprites). A reference names an asset and,
// optionally, the bundle that holds it ("atlas/common": the name a loaded
// bundle was given, with or without its file extension) and a sprite of an
// atlas. Without a bundle the entry's own bundle (or folder) is searched
// first, then every loaded bundle in load order. Either way a bundle's
// dependencies must be loaded before it.
class AssetResolver {
 public:
  using LocalLookup = std::function<Asset*(std::string_view name, std::type_index type)>;

  AssetResolver() = default;
  AssetResolver(LocalLookup local, const AssetBundle* self) : local_(std::move(local)), self_(self) {}

  // Null when nothing by that name provides `type` (not logged: the caller
  // knows what the missing reference means).
  Asset* Find(std::string_view bundle, std::string_view name, std::type_index type) const;
  Asset* Find(std::string_view name, std::type_index type) const { return Find({}, name, type); }

  template <typename T>
  std::shared_ptr<T> Get(const AssetRef& ref) const {
    if constexpr (std::is_same_v<T, Sprite>) {
      return FindSprite(ref);
    } else {
      Asset* a = Find(ref.bundle, ref.asset, std::type_index(typeid(T)));
      return a ? a->Get<T>() : nullptr;
    }
  }
  template <typename T>
  std::shared_ptr<T> Get(std::string_view name) const {
    return Get<T>(AssetRef{{}, std::string(name), {}});
  }
  // A sprite of an atlas when the reference names one, else a picture's sprite.
  std::shared_ptr<Sprite> FindSprite(const AssetRef& ref) const;
  // The callbacks the canvas template loader asks for assets through.
  TemplateAssets ForTemplates() const;

  // Reads a reference written as an asset name or as an object
  // {"bundle": "...", "asset": "...", "sprite": "..."}; false if neither.
  static bool ParseRef(const nlohmann::json& value, AssetRef& out);

 private:
  LocalLookup local_;
  const AssetBundle* self_ = nullptr;
};

// What a kind's loader gets: the entry's names, its bytes on request, and
// the resolver for references.
class AssetSource {
 public:
  using Reader = std::function<bool(void* dst, std::uint64_t size)>;
  // The whole entry where it already lies in memory, kept there while
  // `owner` lives; empty `bytes` when it does not (read it then).
  struct SharedBytes {
    std::span<const std::uint8_t> bytes;
    std::shared_ptr<const void> owner;
  };
  using Sharer = std::function<SharedBytes()>;

  AssetSource(std::string name, std::string entry, std::uint64_t size, Reader reader, const AssetResolver& resolver)
      : name_(std::move(name)), entry_(std::move(entry)), size_(size), reader_(std::move(reader)), resolver_(resolver) {}

  const std::string& Name() const { return name_; }
  const std::string& EntryName() const { return entry_; }
  std::uint64_t Size() const { return size_; }
  // The whole entry, read once into a buffer of its own; nullopt (logged)
  // when the entry is damaged.
  std::optional<std::vector<std::uint8_t>> ReadBytes() const;
  std::optional<std::string> ReadString() const;
  // A stored bundle entry without a buffer of its own: the bundle's bytes,
  // or its file mapped. For large entries kept whole as they are (fonts);
  // empty when the entry is compressed or comes from elsewhere.
  SharedBytes Share() const { return sharer_ ? sharer_() : SharedBytes{}; }
  void SetSharer(Sharer sharer) { sharer_ = std::move(sharer); }
  const AssetResolver& Resolver() const { return resolver_; }

 private:
  std::string name_;
  std::string entry_;
  std::uint64_t size_;
  Reader reader_;
  Sharer sharer_;
  const AssetResolver& resolver_;
};

// Fills `parts` and returns true, or logs why not and returns false.
using AssetLoader = std::function<bool(const AssetSource& source, AssetParts& parts)>;

struct AssetKind {
  std::string name;                       // "picture", "template", ...
  std::vector<std::type_index> provides;  // the part types its assets carry
  AssetLoader load;

  bool Provides(std::type_index type) const;
};

class AssetKinds {
 public:
  // Adds a kind, or replaces the kind registered for the same suffix. The
  // suffix includes its dot: ".png", ".template.json".
  static void Register(std::string_view suffix, AssetKind kind);
  // The kind of an entry and the length of the suffix that matched (0 when
  // the name has no extension). Never null: unknown suffixes are text.
  static const AssetKind* Find(std::string_view entryName, std::size_t* suffixLength = nullptr);
  // The asset name of an entry: its file name (after the last '/') without
  // the kind suffix.
  static std::string AssetName(std::string_view entryName);
  // Every registered suffix, longest first.
  static std::vector<std::string> Suffixes();
  // The kind used for text and byte assets.
  static const AssetKind& TextKind();
};

// Lower-case ASCII copy (asset and bundle names compare case-insensitively).
std::string AssetLower(std::string_view s);

}  // namespace engine
