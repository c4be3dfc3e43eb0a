// libFuzzer entry: a packed picture entry's bytes (the packer's own format,
// engine/assets/PackedPicture.h) through the picture kind's loader. A
// damaged header, size or pixel frame is a logged, failed load; a picture
// that loads is an RGBA texture of the size its header states, opaque when
// it was packed with three channels, and packing its pixels again gives a
// picture that decodes to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "AssetEntryFuzz.h"
#include "engine/assets/PackedPicture.h"
#include "engine/assets/PictureCodec.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Asset* asset = avgfuzz::LoadEntry(data, size, "bg01.pxz");
  if (!asset) return 0;
  auto texture = asset->Get<engine::Texture>();
  auto sprite = asset->Get<engine::Sprite>();
  if (!texture || !sprite || sprite->texture != texture) std::abort();
  // Only a well-formed packed picture loads under this name.
  if (size < engine::PackedPicture::kHeaderSize || std::memcmp(data, "PXZ1", 4) != 0) std::abort();
  const int w = texture->Width(), h = texture->Height();
  if (static_cast<std::uint32_t>(w) != Le32(data + 4) || static_cast<std::uint32_t>(h) != Le32(data + 8)) std::abort();
  if (texture->Pixels().size() != static_cast<std::size_t>(w) * h * 4) std::abort();
  if (data[12] == 3 && !texture->IsOpaque()) std::abort();
  // Small pictures round-trip through the encoder (large ones would only be slow).
  if (static_cast<std::int64_t>(w) * h <= 4096) {
    const std::vector<std::uint8_t> again = engine::PackedPicture::Encode(*texture, 1);
    auto back = engine::PictureCodec::Decode(again, "again", "again.pxz");
    if (!back || back->Pixels() != texture->Pixels()) std::abort();
  }
  engine::Asset::Destroy(asset);
  if (!texture->Pixels().empty()) std::abort();  // destroying the asset frees its pixels at once
  return 0;
}
