#pragma once
// The packer's own lossless picture format, made to decode faster than PNG:
// the pixels, each channel predicted from one neighbour, compressed as one
// zstd frame. The loader reads it beside PNG and JPEG (PictureCodec looks at
// the bytes); the packer writes it for every painted picture.
//
// Layout (numbers little-endian):
//   0   "PXZ1"
//   4   width   (u32, 1..16384)
//   8   height  (u32, 1..16384; at most 4096 x 4096 pixels in all)
//   12  channels (u8): 4 = RGBA, 3 = RGB of an opaque picture
//   13  filter (u8): what each byte is stored as
//         0  the byte itself
//         1  minus the same channel of the pixel to its left (0 at a row's start)
//         2  minus the same channel of the pixel above (0 on the first row)
//   14  two zero bytes
//   16  one zstd frame, with its content size (width x height x channels)
//       and a checksum, and nothing after it
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class PackedPicture {
 public:
  // The entry suffix the packer gives such pictures.
  static constexpr std::string_view kSuffix = ".pxz";
  static constexpr std::size_t kHeaderSize = 16;

  // Whether the bytes start like a packed picture (the decoder checks the rest).
  static bool Is(std::span<const std::uint8_t> bytes);
  // The texture's pixels packed; an opaque picture keeps three channels. The
  // filter that packs smallest is kept; the bytes depend only on the pixels
  // and the level (the same picture packs to the same bytes every time).
  // Empty (logged) for an empty texture.
  static std::vector<std::uint8_t> Encode(const Texture& texture, int level = kDefaultLevel);
  // Decodes straight into a new texture named `name`. Null (logged, naming
  // `what`) when the header, the sizes or the compressed pixels are damaged.
  static std::shared_ptr<Texture> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string_view what);

  static constexpr int kDefaultLevel = 19;
};

}  // namespace engine
