// libFuzzer entry: a sprite atlas entry ("<tag>.spriteatlas": the page
// picture's name and the sprite records) through the atlas kind's loader,
// its page the fixture's picture. Unreadable text, a page that is
// not named and a rect outside the page are logged, failed loads; a bad
// record is skipped. Every sprite of an atlas that loads lies on its page
// and is found by its name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "AssetEntryFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Asset* asset = avgfuzz::LoadEntry(data, size, "common.spriteatlas");
  if (!asset) return 0;
  auto atlas = asset->Get<engine::SpriteAtlas>();
  if (!atlas || !atlas->GetTexture()) std::abort();
  const auto& page = *atlas->GetTexture();
  for (const engine::SpriteRecord& r : atlas->Records()) {
    const engine::Rect& q = r.rect;
    if (!(q.x >= 0 && q.y >= 0 && q.width > 0 && q.height > 0 && q.x + q.width <= page.Width() &&
          q.y + q.height <= page.Height()))
      std::abort();
    if (!std::isfinite(r.pivot.x) || !std::isfinite(r.pivot.y)) std::abort();
    if (!r.sprite || r.sprite->texture != atlas->GetTexture()) std::abort();
    if (!r.name.empty() && atlas->Find(r.name) != &r) std::abort();  // a later record of a name replaces the earlier
  }
  engine::Asset::Destroy(asset);
  return 0;
}
