/*
 * Fades the target's own components and leaves its descendants out, the false passed to Collect;
 * timing, stopping and events come from Anim_NBase, which calls AddAnim on each run.
 */
#include "src/ui/anim/Anim_NFade.h"

#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimTargets.h"

namespace avg {

void Anim_NFade::LoadFields(const engine::TemplateFields& f) {
  Anim_NBase::LoadFields(f);
  StartValue = f.Float("StartValue", StartValue);
  EndValue = f.Float("EndValue", EndValue);
}

void Anim_NFade::AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) {
  AnimTargets::JoinFade(seq, AnimTargets::Collect(*trans, false), StartValue, EndValue, duration, easeType);
}

}  // namespace avg
