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

}  // namespace avgtest
