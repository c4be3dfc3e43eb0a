#pragma once
// Scales its target in two legs, StartScale to InterScale to EndScale;
// RevertAnim runs the legs backwards. No easing.
#include "engine/core/Component.h"
#include "src/ui/anim/AnimStandAloneFields.h"

namespace avg {

class Anim_ScalePro : public engine::Component, public engine::TemplateLoadable {
 public:
  engine::Vec3 StartScale{0, 0, 0};
  engine::Vec3 InterScale{1, 1, 1};
  engine::Vec3 EndScale{1, 1, 1};
  float Duration2Inter = 1;
  float Duration2End = 1;
  AnimTiming timing;
  AnimEvent OnAnimComplete;
  AnimEvent OnAnimComplete_Reverse;

  void DoAnim();
  void RevertAnim();
  float InterScaleFloat() const { return InterScale.x; }
  void SetInterScaleFloat(float v) { InterScale = {v, v, v}; }
  float EndScaleFloat() const { return EndScale.x; }
  void SetEndScaleFloat(float v) { EndScale = {v, v, v}; }

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void Start() override;

 private:
  void Run(engine::Vec3 from, engine::Vec3 to, const AnimEvent& done);
};

}  // namespace avg
