#pragma once
// A sprite drawn in the object's rect, tinted by the colour.
//
// Filled images draw only a part of the sprite: Horizontal and Vertical keep
// the fraction fillAmount of the rect from the origin side (origin 0 = left /
// bottom, 1 = right / top), with the sprite's uv cut to match; Radial360
// sweeps an angle of fillAmount * 360 degrees around the centre starting at
// the origin (0 bottom, 1 right, 2 top, 3 left), clockwise unless told not to.
#include <memory>

#include "engine/canvas/Graphic.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  // The state sprite a Selectable shows instead of the sprite (null: none).
  const std::shared_ptr<Sprite>& OverrideSprite() const { return override_; }
  void SetOverrideSprite(std::shared_ptr<Sprite> s) { override_ = std::move(s); }
  // What to draw: the override sprite if any, else the sprite (may be null:
  // a plain rectangle in the colour).
  const std::shared_ptr<Sprite>& ActiveSprite() const { return override_ ? override_ : sprite_; }

  ImageType Type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }

  // Points where the sprite's alpha is below this are not hits (0: every
  // point of the rect is). The sprite's texture pixels are read on the CPU.
  float AlphaHitTestMinimumThreshold() const { return alphaHit_; }
  void SetAlphaHitTestMinimumThreshold(float t) { alphaHit_ = t; }

  // Sizes the rect to the sprite's pixel size.
  void SetNativeSize();

  bool IsRaycastLocationValid(Vec2 localPoint) const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> override_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  float alphaHit_ = 0;
  mutable bool warnedNoPixels_ = false;
};

}  // namespace engine
