#pragma once
// The screenshots an end-to-end run writes, read back, and their pixels.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/assets/PictureCodec.h"
#include "engine/render/Texture.h"

namespace avgtest {

// Null when the file is missing or is not a picture.
inline std::shared_ptr<engine::Texture> ReadPng(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return nullptr;
  return engine::PictureCodec::Decode(bytes, path.filename().string(), path.string());
}

struct Rgb {
  int r, g, b;
};

// `y` counts from the top, as in the picture file.
inline Rgb At(const engine::Texture& t, int x, int y) {
  const std::uint8_t* p = &t.Pixels()[(static_cast<std::size_t>(y) * t.Width() + x) * 4];
  return {p[0], p[1], p[2]};
}

inline bool White(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// Pixels of the box (x0, y0) - (x1, y1) that `keep` accepts.
template <typename Keep>
int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, Keep keep) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += keep(At(t, x, y)) ? 1 : 0;
  return n;
}

// The different colours among the points added: a blank or one-coloured
// frame has one or two.
class ColourSet {
 public:
  void Add(const engine::Texture& t, int x, int y) {
    const Rgb c = At(t, x, y);
    const std::uint32_t key = (static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
    for (std::uint32_t s : seen_)
      if (s == key) return;
    seen_.push_back(key);
  }
  std::size_t Size() const { return seen_.size(); }

 private:
  std::vector<std::uint32_t> seen_;
};

}  // namespace avgtest
