#pragma once
// Sets the colour of the target's graphics, outlines and sprite renderers to
// StartValue and tweens them to EndValue.
#include "src/ui/anim/Anim_NBase.h"

namespace avg {

class Anim_NColor : public Anim_NBase {
 public:
  engine::Color StartValue = engine::Color::White();
  engine::Color EndValue = engine::Color::White();
  void LoadFields(const engine::TemplateFields& fields) override;

 protected:
  void AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) override;
  TweldoHelper::ETweenType TweenType() const override { return TweldoHelper::ETweenType::ETT_Color; }
};

}  // namespace avg
