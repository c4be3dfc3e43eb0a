#pragma once
// Scales its target from StartScale to EndScale; PlayOnStart (on by
// default) starts it by itself.
#include "engine/core/Component.h"
#include "src/ui/anim/AnimStandAloneFields.h"

namespace avg {

class Anim_Scale : public engine::Component, public engine::TemplateLoadable {
 public:
  Anim_Scale() { timing.PlayOnStart = true; }
  engine::Vec3 StartScale{0, 0, 0};
  engine::Vec3 EndScale{1, 1, 1};
  AnimTiming timing;
  AnimEvent OnAnimComplete;

  void DoAnim();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void Start() override;
};

}  // namespace avg
