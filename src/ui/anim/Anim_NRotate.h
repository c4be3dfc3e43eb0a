#pragma once
// Turns the target's local Euler angles from StartValue to EndValue.
#include "src/ui/anim/Anim_NBase.h"

namespace avg {

class Anim_NRotate : public Anim_NBase {
 public:
  engine::Vec3 StartValue{0, 0, 0};
  // Starts from the present angles; the run is shortened in proportion to
  // the distance left on the x axis.
  bool UseCurrentAsStart = false;
  engine::Vec3 EndValue{1, 1, 1};
  void LoadFields(const engine::TemplateFields& fields) override;

 protected:
  void AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) override;
  TweldoHelper::ETweenType TweenType() const override { return TweldoHelper::ETweenType::ETT_Rotate; }
};

}  // namespace avg
