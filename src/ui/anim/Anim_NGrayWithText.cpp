/*
 * Applies a gray look to a group of images and texts and undoes it. Change records each image's
 * material and each text's colour by instance id while replacing them, and Revert walks the target
 * again and matches what it finds against those two maps. Both run through Invoke, with the target
 * looked up when the delay ends.
 */
#include "src/ui/anim/Anim_NGrayWithText.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimFields.h"

namespace avg {

void Anim_NGrayWithText::LoadFields(const engine::TemplateFields& f) {
  ChangeDelay = f.Float("ChangeDelay", ChangeDelay);
  RevertDelay = f.Float("RevertDelay", RevertDelay);
  m_FontColor = f.GetColor("m_FontColor", m_FontColor);
  if (f.Has("m_ImageMaterial")) m_ImageMaterial = f.GetMaterial("m_ImageMaterial");
  if (auto t = AnimFields::ReadTarget(f, "TargetTransform", TargetTransform)) {
    TargetTransform = *t;
  } else {
    usable_ = false;
  }
}

void Anim_NGrayWithText::Awake() {
  if (!TargetTransform) TargetTransform = OwnerPtr();
}

void Anim_NGrayWithText::DoAnim() {
  Invoke([this] { Change(); }, ChangeDelay);
}

void Anim_NGrayWithText::RevertAnim() {
  Invoke([this] { Revert(); }, RevertDelay);
}

void Anim_NGrayWithText::Change() {
  engine::GameObject* t = TargetTransform.Get();
  if (!usable_ || !t) return;
  // The maps describe one change only, so entries from an earlier one are dropped before the new
  // walk.
  m_DicMaterials.clear();
  m_DicColors.clear();
  for (engine::Image* image : t->GetComponentsInChildren<engine::Image>()) {
    m_DicMaterials[image->InstanceId()] = image->GetMaterial();
    image->SetMaterial(m_ImageMaterial);
  }
  for (engine::Text* text : t->GetComponentsInChildren<engine::Text>()) {
    // Must be read before SetColor, or the replacement colour would be remembered.
    m_DicColors[text->InstanceId()] = text->GetColor();
    text->SetColor(m_FontColor);
  }
}

void Anim_NGrayWithText::Revert() {
  engine::GameObject* t = TargetTransform.Get();
  if (!t) return;
  // Children may have been added since Change; with no entry, an image gets a null material and a
  // text below turns white.
  for (engine::Image* image : t->GetComponentsInChildren<engine::Image>()) {
    auto it = m_DicMaterials.find(image->InstanceId());
    image->SetMaterial(it == m_DicMaterials.end() ? nullptr : it->second);
  }
  for (engine::Text* text : t->GetComponentsInChildren<engine::Text>()) {
    auto it = m_DicColors.find(text->InstanceId());
    text->SetColor(it == m_DicColors.end() ? engine::Color::White() : it->second);
  }
  m_DicMaterials.clear();
  m_DicColors.clear();
}

}  // namespace avg
