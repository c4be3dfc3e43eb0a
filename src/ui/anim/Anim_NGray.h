#pragma once
// Grays out its target: the image, sprite renderer and raw image get the
// gray material, their own is remembered, and RevertAnim gives it back.
// ChangeDelay and RevertDelay put either off by that many seconds.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace avg {

class Anim_NGray : public engine::Component, public engine::TemplateLoadable {
 public:
  float ChangeDelay = 0;
  float RevertDelay = 0;
  std::shared_ptr<engine::Material> m_ImageMaterial;
  engine::Ref<engine::GameObject> TargetTransform;
  std::unordered_map<std::uint64_t, std::shared_ptr<engine::Material>> m_DicMaterials;

  void DoAnim();
  void RevertAnim();
  void Change();
  void Revert();

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override { TargetTransform = map.Map(TargetTransform); }
  void Awake() override;

 private:
  bool usable_ = true;
};

}  // namespace avg
