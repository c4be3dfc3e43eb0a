/*
 * Fades the target together with its descendants, the true passed to Collect. Components are
 * gathered anew on each run, so children added since the last one take part; StartByCurrentAlpha
 * is handed on to JoinFade.
 */
#include "src/ui/anim/Anim_NFadeAll.h"

#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimTargets.h"

namespace avg {

void Anim_NFadeAll::LoadFields(const engine::TemplateFields& f) {
  Anim_NBase::LoadFields(f);
  StartValue = f.Float("StartValue", StartValue);
  EndValue = f.Float("EndValue", EndValue);
  StartByCurrentAlpha = f.Bool("StartByCurrentAlpha", StartByCurrentAlpha);
}

void Anim_NFadeAll::AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) {
  AnimTargets::JoinFade(seq, AnimTargets::Collect(*trans, true), StartValue, EndValue, duration, easeType,
                        StartByCurrentAlpha);
}

}  // namespace avg
