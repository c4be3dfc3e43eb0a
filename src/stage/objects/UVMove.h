#pragma once
// Scrolls the texture of an interface image: every frame the "_MainTex"
// offset of the image's material moves by frame time x USpeed, along x when
// IsLR, else along y. A raw image's drawn texture window (its uv rect)
// scrolls with it, since that is what the canvas draws it through.
//
// Template fields: "USpeed" (texture units per second), "IsLR".
#include <memory>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
class Material;
}  // namespace engine

namespace avg {

class UVMove : public engine::Component, public engine::TemplateLoadable {
 public:
  static constexpr const char* kTextureProperty = "_MainTex";

  void LoadFields(const engine::TemplateFields& fields) override;
  void Awake() override;
  void Update() override;

  std::shared_ptr<engine::Material> mat;
  float USpeed = 0;
  bool IsLR = false;

 private:
  engine::Ref<engine::Graphic> m_image;
};

}  // namespace avg
