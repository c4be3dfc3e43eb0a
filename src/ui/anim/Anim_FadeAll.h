#pragma once
// Fades every image, text and outline of its object and all its
// descendants, inactive ones included, from StartValue to EndValue;
// RevertAnim fades back (outlines of active objects only).
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "src/ui/anim/AnimEvent.h"

namespace avg {

class Anim_FadeAll : public engine::Component, public engine::TemplateLoadable {
 public:
  float StartValue = 0;
  float EndValue = 1;
  float Duration = 1;
  float Delay = 0;
  engine::Ease easeType = engine::Ease::Linear;
  AnimEvent OnAnimComplete;
  AnimEvent OnAnimComplete_Revert;
  float InvokeTime = 0;
  bool PlayOnStart = false;

  void DoAnim();
  void RevertAnim();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Start() override;

 private:
  void Run(float from, float to, bool inactiveOutlines, const AnimEvent& done);
  bool usable_ = true;
};

}  // namespace avg
