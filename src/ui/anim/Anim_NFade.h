#pragma once
// Sets the alpha of the target's canvas groups, graphics, outlines and
// sprite renderers to StartValue (colours kept) and fades them to EndValue.
#include "src/ui/anim/Anim_NBase.h"

namespace avg {

class Anim_NFade : public Anim_NBase {
 public:
  float StartValue = 0;
  float EndValue = 1;
  void LoadFields(const engine::TemplateFields& fields) override;

 protected:
  void AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) override;
  TweldoHelper::ETweenType TweenType() const override { return TweldoHelper::ETweenType::ETT_Color; }
};

}  // namespace avg
