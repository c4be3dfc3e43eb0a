// libFuzzer entry: a picture entry's bytes (PNG or JPEG) through the
// picture kind's loader, as a bundle entry or a resource-folder file
// arrives. What is not a picture, or is one of an unusable size, is a
// logged, failed load; a picture that loads is an RGBA texture of its own
// size within the decoder's limit, with a sprite over the whole of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "AssetEntryFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every picture suffix goes to the same decoder, which looks at the bytes.
  engine::Asset* asset = avgfuzz::LoadEntry(data, size, "bg01.png");
  if (!asset) return 0;
  auto texture = asset->Get<engine::Texture>();
  auto sprite = asset->Get<engine::Sprite>();
  if (!texture || !sprite || sprite->texture != texture) std::abort();
  const int w = texture->Width(), h = texture->Height();
  if (w < 1 || h < 1 || w > 16384 || h > 16384) std::abort();
  if (texture->Pixels().size() != static_cast<std::size_t>(w) * h * 4) std::abort();
  if (sprite->x != 0 || sprite->y != 0 || sprite->width != w || sprite->height != h) std::abort();
  (void)texture->IsOpaque();  // reads every pixel
  engine::Asset::Destroy(asset);
  if (!texture->Pixels().empty()) std::abort();  // destroying the asset frees its pixels at once
  return 0;
}
