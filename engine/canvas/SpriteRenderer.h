#pragma once
// A sprite drawn in world space by a camera (logos, stage pieces), not part
// of a canvas. Its size is the sprite's pixel size / pixelsPerUnit, placed at
// the object's world matrix with the sprite's pivot at the object's origin.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::White();
  std::shared_ptr<Material> material_;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
