/*
 * Awake finds the image on its own object once and keeps it with its material. Update then adds
 * the same step each frame to the material's offset and to the raw image's window, each only where
 * it is present.
 */
#include "src/stage/objects/UVMove.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace avg {

void UVMove::LoadFields(const engine::TemplateFields& fields) {
  USpeed = fields.Float("USpeed", USpeed);
  IsLR = fields.Bool("IsLR", IsLR);
}

void UVMove::Awake() {
  engine::Graphic* image = Owner().GetComponent<engine::Graphic>();
  m_image = image;
  if (!image) return;
  mat = image->GetMaterial();
  // The shader found again by its own name: the same drawing, now bound
  // to this image's material.
  if (mat) mat->SetShader(std::string(mat->Shader()));
}

void UVMove::Update() {
  // A USpeed of 0.5 and a frame of 0.02 s move the texture by 0.01; a negative speed scrolls the
  // other way.
  const float step = engine::Time::DeltaTime() * USpeed;
  const engine::Vec2 by = IsLR ? engine::Vec2{step, 0} : engine::Vec2{0, step};
  if (mat) {
    const engine::MaterialTexture* tex = mat->GetTexture(kTextureProperty);
    const engine::Vec2 offset = tex ? tex->offset : engine::Vec2{0, 0};
    mat->SetTextureOffset(kTextureProperty, {offset.x + by.x, offset.y + by.y});
  }
  if (auto* raw = dynamic_cast<engine::RawImage*>(m_image.Get())) {
    engine::Rect uv = raw->UvRect();
    uv.x += by.x;
    uv.y += by.y;
    raw->SetUvRect(uv);
  }
}

}  // namespace avg
