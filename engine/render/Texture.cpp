/*
 * Changes a picture's bytes and its version number together, so whoever remembers a version can
 * tell that it is out of date. Each method that changes the picture first calls WillChange, while
 * the old pixels are still whole, so that the hook can hear of a pinned texture in time. Only then
 * does it edit the bytes and raise the version, which also makes IsOpaque look again.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {

namespace {
// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1
// stays 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void TexturePins::Pin(const Texture& t) { ++t.pins_; }
void TexturePins::Unpin(const Texture& t) {
  if (t.pins_) --t.pins_;
}

void Texture::NotifyPins() {
  if (TexturePins::beforeChange) TexturePins::beforeChange(*this);
}

Texture::Texture(int width, int height, std::string name) : name_(std::move(name)) { Resize(width, height); }

// A copy is a new texture: nothing has pinned it, and it was never drawn.
Texture::Texture(const Texture& other)
    : Identity(other),
      name_(other.name_),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      version_(other.version_) {}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  WillChange();
  name_ = other.name_;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  // Counts on from this texture's own version instead of taking the other's, which could equal a
  // number already remembered for the old picture.
  ++version_;
  return *this;
}

Texture::~Texture() { WillChange(); }

bool Texture::IsOpaque() const {
  if (opaqueVersion_ == version_) return opaque_;
  bool opaque = !pixels_.empty();
  const std::uint8_t* p = pixels_.data();
  const std::size_t n = pixels_.size();
  // Whole rows at a time with an early out, so an opaque picture is one pass.
  constexpr std::size_t kChunk = 256;
  for (std::size_t i = 0; i < n && opaque; i += kChunk) {
    const std::size_t end = std::min(n, i + kChunk);
    unsigned all = 255;
    // ANDing the alphas keeps 255 only if each one is 255. A chunk is a multiple of 4 bytes, so i
    // + 3 lands on an alpha byte.
    for (std::size_t k = i + 3; k < end; k += 4) all &= p[k];
    opaque = all == 255;
  }
  opaqueVersion_ = version_;
  opaque_ = opaque;
  return opaque;
}

void Texture::Resize(int width, int height) {
  WillChange();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  ++version_;
}

void Texture::ResizeForOverwrite(int width, int height) {
  WillChange();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  const std::size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  // An equal byte count keeps the buffer and its old bytes: 4 x 2 to 2 x 4 is 32 bytes both times.
  if (pixels_.size() != n) {
    // A fresh buffer, so growing copies none of the old bytes.
    PixelBuffer fresh;
    fresh.resize(n);
    pixels_.swap(fresh);
  }
  ++version_;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  WillChange();
  std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
  ++version_;
}

void Texture::Fill(Color c) {
  WillChange();
  std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
  ++version_;
}

void Texture::Release() {
  WillChange();
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
  ++version_;
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, std::string name) {
  auto s = std::make_shared<Sprite>();
  // The name is read here because the texture pointer is moved away below. Without a texture the
  // sprite keeps its zero size.
  s->name = name.empty() && texture ? texture->Name() : std::move(name);
  if (texture) {
    s->width = static_cast<float>(texture->Width());
    s->height = static_cast<float>(texture->Height());
  }
  s->texture = std::move(texture);
  return s;
}

}  // namespace engine
