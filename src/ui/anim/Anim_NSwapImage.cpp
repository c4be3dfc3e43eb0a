/*
 * Switches the target's image between a pressed and a normal sprite, each after its own delay.
 * DoAnim and RevertAnim pick the sprite and both end in Show.
 */
#include "src/ui/anim/Anim_NSwapImage.h"

#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimFields.h"

namespace avg {

void Anim_NSwapImage::LoadFields(const engine::TemplateFields& f) {
  PressDelay = f.Float("PressDelay", PressDelay);
  NoramlDelay = f.Float("NoramlDelay", NoramlDelay);
  if (f.Has("NormalSprite")) NormalSprite = f.GetSprite("NormalSprite");
  if (f.Has("PressSprite")) PressSprite = f.GetSprite("PressSprite");
  if (auto t = AnimFields::ReadTarget(f, "TargetTransform", TargetTransform)) {
    TargetTransform = *t;
  } else {
    usable_ = false;
  }
}

void Anim_NSwapImage::Awake() {
  if (!TargetTransform) TargetTransform = OwnerPtr();
}

void Anim_NSwapImage::DoAnim() {
  // The sprite is captured now, so assigning PressSprite during the delay does not alter this
  // pending swap.
  std::shared_ptr<engine::Sprite> s = PressSprite;
  Invoke([this, s] { Show(s); }, PressDelay);
}

void Anim_NSwapImage::RevertAnim() {
  std::shared_ptr<engine::Sprite> s = NormalSprite;
  Invoke([this, s] { Show(s); }, NoramlDelay);
}

void Anim_NSwapImage::Show(const std::shared_ptr<engine::Sprite>& sprite) {
  engine::GameObject* t = TargetTransform.Get();
  // Checked when the delay ends, as the target may have gone in the meantime.
  if (!usable_ || !t) return;
  if (auto* image = t->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

}  // namespace avg
