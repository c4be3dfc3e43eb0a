// libFuzzer entry: a picture entry's bytes (PNG, or JPEG in any colour form,
// baseline or progressive) through the picture kind's loader, as a bundle
// entry or a resource-folder file arrives. What is not a picture, is cut
// short or damaged, or is one of an unusable size, is a logged, failed load;
// a picture that loads is an RGBA texture of its own size within the
// decoder's limit, with a sprite over the whole of it, and opaque when it
// was a JPEG.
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
  // Every pixel read, not the opacity a decoder may have noted.
  bool opaque = true;
  for (std::size_t i = 3; i < texture->Pixels().size(); i += 4) opaque = opaque && texture->Pixels()[i] == 0xFF;
  const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
  if (jpeg && !opaque) std::abort();
  if (texture->IsOpaque() != opaque) std::abort();
  engine::Asset::Destroy(asset);
  if (!texture->Pixels().empty()) std::abort();  // destroying the asset frees its pixels at once
  return 0;
}
