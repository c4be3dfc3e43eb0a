#pragma once
// Grays out the images of its target and its active descendants and gives
// their texts m_FontColor; RevertAnim restores what it remembered. Both
// wait ChangeDelay or RevertDelay seconds first.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace avg {

class Anim_NGrayWithText : public engine::Component, public engine::TemplateLoadable {
 public:
  float ChangeDelay = 0;
  float RevertDelay = 0;
  engine::Color m_FontColor = engine::Color::White();
  std::shared_ptr<engine::Material> m_ImageMaterial;
  engine::Ref<engine::GameObject> TargetTransform;
  std::unordered_map<std::uint64_t, std::shared_ptr<engine::Material>> m_DicMaterials;
  std::unordered_map<std::uint64_t, engine::Color> m_DicColors;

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
