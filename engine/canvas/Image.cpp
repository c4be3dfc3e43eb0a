/*
 * Sizes an image to its sprite and decides whether a point on it counts as a hit. The hit test
 * maps the local point to a texel of the active sprite and compares its alpha with the threshold;
 * the fill settings play no part.
 */
#include "engine/canvas/Image.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Image::SetNativeSize() {
  const auto& s = ActiveSprite();
  if (!s || !OwnerPtr()) return;
  Owner().SetRectSize({s->width, s->height});
}

bool Image::IsRaycastLocationValid(Vec2 local) const {
  if (alphaHit_ <= 0) return true;
  const auto& s = ActiveSprite();
  if (!s) return true;
  if (alphaHit_ > 1) return false;
  if (!s->texture || s->texture->Pixels().empty()) {
    // The flag is mutable so that this const test warns once per image, not at each hit test.
    if (!warnedNoPixels_)
      Log::Warning(Format("Image on {0}: alpha hit test needs the sprite's pixels; every point counts",
                          OwnerPtr() ? Owner().Name() : std::string("?")));
    warnedNoPixels_ = true;
    return true;
  }
  Rect r = Owner().LocalRect();
  if (r.width <= 0 || r.height <= 0) return false;
  float u = (local.x - r.x) / r.width;
  float v = (local.y - r.y) / r.height;  // 0 at the bottom
  int px = static_cast<int>(std::floor(s->x + Clamp01(u) * s->width));
  // Texture rows count down from the top while v counts up, so v is flipped.
  int py = static_cast<int>(std::floor(s->y + (1 - Clamp01(v)) * s->height));
  const Texture& t = *s->texture;
  // For a sprite reaching the texture's edge, u = 1 gives Width(), one past the last column.
  px = px < 0 ? 0 : (px >= t.Width() ? t.Width() - 1 : px);
  py = py < 0 ? 0 : (py >= t.Height() ? t.Height() - 1 : py);
  return t.GetPixel(px, py).a >= alphaHit_;
}

}  // namespace engine
