#pragma once
// Swaps the sprite of its target's image: PressSprite after PressDelay on
// DoAnim, NormalSprite after NoramlDelay on RevertAnim.
#include <memory>

#include "engine/canvas/SpriteAtlas.h"
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace avg {

class Anim_NSwapImage : public engine::Component, public engine::TemplateLoadable {
 public:
  float PressDelay = 0;
  float NoramlDelay = 0;
  std::shared_ptr<engine::Sprite> NormalSprite;
  std::shared_ptr<engine::Sprite> PressSprite;
  engine::Ref<engine::GameObject> TargetTransform;

  void DoAnim();
  void RevertAnim();

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override { TargetTransform = map.Map(TargetTransform); }
  void Awake() override;

 private:
  void Show(const std::shared_ptr<engine::Sprite>& sprite);
  bool usable_ = true;
};

}  // namespace avg
