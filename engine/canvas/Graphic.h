#pragma once
// Base of everything a canvas draws: a colour, an optional material and the
// raycast-target switch. The renderer draws DrawColor() (the colour times the
// tint a Selectable sets for its states), further multiplied by the canvas
// groups above (CanvasGroup::GroupAlpha).
#include <memory>

#include "engine/canvas/CanvasComponent.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Canvas;

class Graphic : public CanvasComponent {
 public:
  Graphic() : CanvasComponent(kGraphic) {}

  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // Null means the default material (plain textured, tinted drawing).
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The state tint a Selectable applies (white when none).
  Color Tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  Color DrawColor() const { return color_ * tint_; }

  // Whether a point inside the rect (local coordinates, origin at the pivot)
  // counts as a hit; Image refines it by sprite alpha.
  virtual bool IsRaycastLocationValid(Vec2 localPoint) const;

  // The nearest Canvas at or above this object.
  Canvas* GetCanvas() const;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  std::shared_ptr<Material> material_;
  bool raycastTarget_ = true;
};

}  // namespace engine
