#pragma once
// A texture drawn in the object's rect. The uv rect picks the part of the
// texture shown, in 0..1 texture units with the origin at the bottom-left
// (frame strips move it frame by frame).
#include <memory>

#include "engine/canvas/Graphic.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace engine {

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
  Rect UvRect() const { return uv_; }
  void SetUvRect(Rect r) { uv_ = r; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect uv_{0, 0, 1, 1};
};

}  // namespace engine
