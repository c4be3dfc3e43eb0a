#pragma once
// Scales its target from its present scale back to (1, 1, 1); PlayOnStart
// (on by default) starts it by itself. Its tween carries no id.
#include "engine/core/Component.h"
#include "src/ui/anim/AnimStandAloneFields.h"

namespace avg {

class Anim_ScaleReverse : public engine::Component, public engine::TemplateLoadable {
 public:
  Anim_ScaleReverse() { timing.PlayOnStart = true; }
  AnimTiming timing;
  AnimEvent OnAnimComplete;

  void DoAnim();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void Start() override;
};

}  // namespace avg
