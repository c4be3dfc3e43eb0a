#pragma once
// Scales the target from StartScale to EndScale (see Anim_NRotate for
// UseCurrentAsStart).
#include "src/ui/anim/Anim_NBase.h"

namespace avg {

class Anim_NScale : public Anim_NBase {
 public:
  engine::Vec3 StartScale{0, 0, 0};
  bool UseCurrentAsStart = false;
  engine::Vec3 EndScale{1, 1, 1};
  void LoadFields(const engine::TemplateFields& fields) override;

 protected:
  void AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) override;
  TweldoHelper::ETweenType TweenType() const override { return TweldoHelper::ETweenType::ETT_Scale; }
};

}  // namespace avg
