#pragma once
// Shared by the asset-entry targets: the bytes of one bundle entry handed
// straight to its kind's loader, as a bundle hands an entry whose checksum
// held. Fuzzed through a whole bundle, nearly every changed entry fails the
// archive's checksum before its reader sees it; here the reader gets every
// input.
//
// References resolve to a small fixture, as if the entry's bundle held it:
// a picture the size of the sample atlas's page, 256 x 118 (any name asking
// for a picture, a texture or a sprite), and an atlas over it (any name
// asking for an atlas) with two of the sample's sprites, "dot" and "frame". The fixture lives for the process; what an input loads
// is destroyed with it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <typeindex>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetKinds.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace avgfuzz {

struct EntryFixture {
  engine::Asset* picture = nullptr;
  engine::Asset* atlas = nullptr;

  static const EntryFixture& Get() {
    static const EntryFixture fixture = [] {
      EntryFixture f;
      auto texture = std::make_shared<engine::Texture>(256, 118, "common_page");
      engine::AssetParts pictureParts;
      pictureParts.Add(texture);
      pictureParts.Add(engine::Sprite::Whole(texture, "common_page"));
      f.picture = engine::Asset::Store(
          std::make_unique<engine::Asset>("common_page", "common_page.png", "picture", std::move(pictureParts)), nullptr);
      auto atlas = std::make_shared<engine::SpriteAtlas>("common", texture);
      atlas->Add(5, "dot", {214, 68, 16, 16});
      atlas->Add(3, "frame", {2, 2, 64, 64}, {0, 1});
      engine::AssetParts atlasParts;
      atlasParts.Add(std::move(atlas));
      f.atlas = engine::Asset::Store(
          std::make_unique<engine::Asset>("common", "common.spriteatlas", "atlas", std::move(atlasParts)), nullptr);
      return f;
    }();
    return fixture;
  }

  engine::Asset* Find(std::type_index type) const {
    if (picture->Has(type)) return picture;
    if (atlas->Has(type)) return atlas;
    return nullptr;
  }
};

// Loads `size` bytes as the entry `entryName` through the kind its suffix
// names. Null when the loader refused the bytes; otherwise the stored asset,
// which the caller destroys. A loader reads its entry whole.
inline engine::Asset* LoadEntry(const std::uint8_t* data, std::size_t size, const std::string& entryName) {
  QuietLog();
  const EntryFixture& fixture = EntryFixture::Get();
  const engine::AssetKind* kind = engine::AssetKinds::Find(entryName);
  const std::string name = engine::AssetKinds::AssetName(entryName);
  engine::AssetSource::Reader reader = [data, size](void* dst, std::uint64_t n) {
    if (n != size) std::abort();  // the loader asks for the whole entry
    if (n) std::memcpy(dst, data, size);
    return true;
  };
  engine::AssetResolver resolver(
      [&fixture](std::string_view, std::type_index type) { return fixture.Find(type); }, nullptr);
  engine::AssetSource source(name, entryName, size, std::move(reader), resolver);
  engine::AssetParts parts;
  // As the bundle takes it: a refusal or no parts is a failed load.
  if (!kind->load(source, parts) || parts.Empty()) return nullptr;
  return engine::Asset::Store(std::make_unique<engine::Asset>(name, entryName, kind->name, std::move(parts)), nullptr);
}

}  // namespace avgfuzz
