#pragma once
// Pictures in memory: RGBA8 pixels on the CPU side. The painter prepares a
// texture when it first draws it and again whenever its version changes.
//
// Drawing is queued and composed later (when the frame is read), so a
// texture that queued drawing still needs is pinned: before its pixels
// change or it goes, it tells the painter, which keeps a copy of the picture
// the queue was recorded with.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture;

// An allocator whose value-less construct leaves the element default-
// initialised, so resizing a byte buffer that is about to be overwritten
// does not first fill it with zeros. Every other construct is the usual one.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() noexcept = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A texture's pixel bytes. `resize` leaves new bytes unset; `assign` and the
// value-taking constructors set them as usual.
using PixelBuffer = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

// The painter's side of pinning (Painter.cpp): queued drawing pins the
// textures it reads, and `beforeChange` hears of a pinned one about to change.
struct TexturePins {
  static void Pin(const Texture& t);
  static void Unpin(const Texture& t);
  static inline void (*beforeChange)(const Texture&) = nullptr;
};

class Texture : public Identity {
 public:
  Texture() = default;
  Texture(int width, int height, std::string name = {});
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  ~Texture() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // "RGBA32" for every texture we make.
  const char* FormatName() const { return "RGBA32"; }
  // Rows top to bottom, 4 bytes a pixel, straight (not premultiplied) alpha.
  const PixelBuffer& Pixels() const { return pixels_; }
  PixelBuffer& MutablePixels() {
    WillChange();
    ++version_;
    return pixels_;
  }
  void Resize(int width, int height);
  // Resize for a producer that writes every pixel next (a decoder): the
  // bytes are left unset instead of cleared. Only for pictures that are
  // dropped, not shown, when the writing fails part way.
  void ResizeForOverwrite(int width, int height);
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Fill(Color c);
  // Bumped by every change, so the renderer knows to upload again.
  std::uint64_t Version() const { return version_; }
  void Touch() {
    WillChange();
    ++version_;
  }
  // Frees the pixels; the texture reads as empty from then on.
  void Release();

  // Every alpha is 255 (looked at once per version). A producer that knows
  // it wrote an opaque picture says so with MarkOpaque after writing.
  bool IsOpaque() const;
  void MarkOpaque() const {
    opaqueVersion_ = version_;
    opaque_ = true;
  }

  // The size in pixels this texture was last drawn at (0 x 0: not drawn, or
  // not drawn upright), which a producer may scale its pictures to.
  void NoteShownSize(int width, int height) const {
    shownWidth_ = width;
    shownHeight_ = height;
  }
  int ShownWidth() const { return shownWidth_; }
  int ShownHeight() const { return shownHeight_; }
  // The same picture scaled to another size (a movie makes one per decoded
  // picture), which the painter draws instead of scaling this one. It holds
  // for the current version only. With `fill`, the copy's pixels are made
  // only when the painter composes a frame that shows it (FillScaledCopy).
  void SetScaledCopy(std::shared_ptr<Texture> copy, std::function<void(const Texture& from, Texture& copy)> fill = {}) {
    scaled_ = std::move(copy);
    fill_ = std::move(fill);
    scaledVersion_ = version_;
    filledVersion_ = fill_ ? 0 : version_;
  }
  // Makes the scaled copy's pixels current, once per version.
  void FillScaledCopy() const {
    if (scaled_ && fill_ && scaledVersion_ == version_ && filledVersion_ != version_) {
      filledVersion_ = version_;
      fill_(*this, *scaled_);
    }
  }
  // The scaled copy of exactly width x height for the current version, or null.
  const Texture* ScaledCopy(int width, int height) const {
    return scaled_ && scaledVersion_ == version_ && scaled_->Width() == width && scaled_->Height() == height
               ? scaled_.get()
               : nullptr;
  }

 private:
  friend struct TexturePins;
  void WillChange() {
    if (pins_) NotifyPins();
  }
  void NotifyPins();

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
  std::uint64_t version_ = 1;
  mutable std::uint32_t pins_ = 0;
  mutable std::uint64_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
  mutable int shownWidth_ = 0, shownHeight_ = 0;
  std::shared_ptr<Texture> scaled_;
  std::function<void(const Texture&, Texture&)> fill_;
  std::uint64_t scaledVersion_ = 0;
  mutable std::uint64_t filledVersion_ = 0;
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
