#pragma once
// Anim_NFade over the target and its active descendants.
#include "src/ui/anim/Anim_NBase.h"

namespace avg {

class Anim_NFadeAll : public Anim_NBase {
 public:
  float StartValue = 0;
  float EndValue = 1;
  // Each component fades from the alpha it shows instead of StartValue.
  bool StartByCurrentAlpha = false;
  void LoadFields(const engine::TemplateFields& fields) override;

 protected:
  void AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) override;
  TweldoHelper::ETweenType TweenType() const override { return TweldoHelper::ETweenType::ETT_Color; }
};

}  // namespace avg
