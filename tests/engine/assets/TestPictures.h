#pragma once
// Pictures made in code for the codec tests: a table row names a size and a
// pixel function (0xAABBGGRR), Make fills an RGBA texture from it.
#include <cstddef>
#include <cstdint>

#include "engine/render/Texture.h"

namespace assettest {

struct PictureCase {
  const char* what;
  int width, height;
  std::uint32_t (*pixel)(int x, int y);  // 0xAABBGGRR
};

// Hashed noise: every pixel differs from its neighbours, the hardest input
// for a predicting filter or a lossy coder.
inline std::uint32_t Noise(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

inline engine::Texture Make(const PictureCase& c) {
  engine::Texture t(c.width, c.height, c.what);
  std::uint8_t* px = t.MutablePixels().data();
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const std::uint32_t v = c.pixel(x, y);
      std::uint8_t* p = px + (static_cast<std::size_t>(y) * c.width + x) * 4;
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
  return t;
}

}  // namespace assettest
