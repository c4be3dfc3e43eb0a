#pragma once
// PNG, JPEG and packed pictures (PackedPicture.h) to and from RGBA8
// textures (libpng and libjpeg-turbo inside).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class PictureCodec {
 public:
  // Larger than any picture we ship; guards against absurd header sizes.
  static constexpr int kMaxSide = 16384;
  // At most 64 MB of pixels: a header is checked against this before any
  // pixel is allocated, so a damaged file of a few bytes cannot ask for
  // gigabytes and the time to fill them.
  static constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 4096;

  // Decodes a PNG, JPEG or packed picture (told apart by their first bytes)
  // into a texture named `name`, alpha kept (JPEG is opaque). Null (logged,
  // naming `what`) when the bytes are not a picture.
  static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view what);
  // Encodes a texture; empty (logged) on failure. Quality is 0..100.
  static std::vector<std::uint8_t> EncodePng(const Texture& texture);
  static std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = 90);
};

}  // namespace engine
