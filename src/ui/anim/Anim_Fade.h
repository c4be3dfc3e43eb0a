#pragma once
// Fades the first canvas group, graphic or outline of its own object from
// StartValue to EndValue; starts by itself before its first frame.
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "src/ui/anim/AnimEvent.h"

namespace avg {

class Anim_Fade : public engine::Component, public engine::TemplateLoadable {
 public:
  float StartValue = 0;
  float EndValue = 1;
  float Duration = 1;
  float Delay = 0;
  engine::Ease easeType = engine::Ease::Linear;
  AnimEvent OnAnimComplete;
  float InvokeTime = 0;

  void DoAnim();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override { OnAnimComplete.Remap(map); }
  void Start() override;

 private:
  bool usable_ = true;
};

}  // namespace avg
