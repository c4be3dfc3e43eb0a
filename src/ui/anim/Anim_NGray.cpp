/*
 * Swaps the materials of up to three components on one object and puts them back later. DoAnim and
 * RevertAnim only decide when; Change stores each present component's material under its instance
 * id before replacing it, and Revert looks it up by the same id. The map is therefore the link
 * between the two and is emptied once used.
 */
#include "src/ui/anim/Anim_NGray.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimFields.h"

namespace avg {

void Anim_NGray::LoadFields(const engine::TemplateFields& f) {
  ChangeDelay = f.Float("ChangeDelay", ChangeDelay);
  RevertDelay = f.Float("RevertDelay", RevertDelay);
  // An absent field keeps the material already set.
  if (f.Has("m_ImageMaterial")) m_ImageMaterial = f.GetMaterial("m_ImageMaterial");
  if (auto t = AnimFields::ReadTarget(f, "TargetTransform", TargetTransform)) {
    TargetTransform = *t;
  } else {
    usable_ = false;
  }
}

void Anim_NGray::Awake() {
  if (!TargetTransform) TargetTransform = OwnerPtr();
}

void Anim_NGray::DoAnim() {
  // Without a positive delay the change happens inside this call; otherwise it is left to Invoke.
  if (ChangeDelay <= 0) {
    Change();
  } else {
    Invoke([this] { Change(); }, ChangeDelay);
  }
}

void Anim_NGray::RevertAnim() {
  if (RevertDelay <= 0) {
    Revert();
  } else {
    Invoke([this] { Revert(); }, RevertDelay);
  }
}

void Anim_NGray::Change() {
  engine::GameObject* t = TargetTransform.Get();
  if (!usable_ || !t) return;
  auto* image = t->GetComponent<engine::Image>();
  auto* sprite = t->GetComponent<engine::SpriteRenderer>();
  auto* raw = t->GetComponent<engine::RawImage>();
  // Already gray: the materials remembered the first time stay.
  if ((image && image->GetMaterial() == m_ImageMaterial) || (sprite && sprite->GetMaterial() == m_ImageMaterial) ||
      (raw && raw->GetMaterial() == m_ImageMaterial))
    return;
  m_DicMaterials.clear();
  if (image) {
    // The shared pointer keeps the original material alive while the component does not use it.
    m_DicMaterials[image->InstanceId()] = image->GetMaterial();
    image->SetMaterial(m_ImageMaterial);
  }
  if (sprite) {
    m_DicMaterials[sprite->InstanceId()] = sprite->GetMaterial();
    sprite->SetMaterial(m_ImageMaterial);
  }
  if (raw) {
    m_DicMaterials[raw->InstanceId()] = raw->GetMaterial();
    raw->SetMaterial(m_ImageMaterial);
  }
}

void Anim_NGray::Revert() {
  engine::GameObject* t = TargetTransform.Get();
  if (!t) return;
  // A component with no entry, for example one added after Change, gets a null material.
  auto remembered = [this](const engine::Component* c) -> std::shared_ptr<engine::Material> {
    auto it = m_DicMaterials.find(c->InstanceId());
    return it == m_DicMaterials.end() ? nullptr : it->second;
  };
  if (auto* image = t->GetComponent<engine::Image>()) image->SetMaterial(remembered(image));
  if (auto* sprite = t->GetComponent<engine::SpriteRenderer>()) sprite->SetMaterial(remembered(sprite));
  if (auto* raw = t->GetComponent<engine::RawImage>()) raw->SetMaterial(remembered(raw));
  m_DicMaterials.clear();
}

}  // namespace avg
