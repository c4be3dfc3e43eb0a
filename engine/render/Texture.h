#pragma once
// Pictures in memory: RGBA8 pixels on the CPU side. The renderer uploads a
// texture when it first draws it and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture : public Identity {
 public:
  Texture() = default;
  Texture(int width, int height, std::string name = {});

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // "RGBA32" for every texture we make.
  const char* FormatName() const { return "RGBA32"; }
  // Rows top to bottom, 4 bytes a pixel, straight (not premultiplied) alpha.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() {
    ++version_;
    return pixels_;
  }
  void Resize(int width, int height);
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);
  // Bumped by every change, so the renderer knows to upload again.
  std::uint64_t Version() const { return version_; }
  void Touch() { ++version_; }
  // Frees the pixels; the texture reads as empty from then on.
  void Release();

 private:
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

// A rectangle of a texture, with a pivot (0..1 within the rect).
struct Sprite {
  std::string name;
  int id = 0;
  std::shared_ptr<Texture> texture;
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin top-left of the texture
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  // A sprite over the whole texture, pivot centred.
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, std::string name = {});
};

}  // namespace engine
