#pragma once
// PNG and JPEG pictures to and from RGBA8 textures (SDL2_image inside).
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
  // Decodes a PNG or JPEG into a texture named `name`, alpha kept (JPEG is
  // opaque). Null (logged, naming `what`) when the bytes are not a picture.
  static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view what);
  // Encodes a texture; empty (logged) on failure. Quality is 0..100.
  static std::vector<std::uint8_t> EncodePng(const Texture& texture);
  static std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = 90);
};

}  // namespace engine
