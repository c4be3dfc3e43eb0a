/*
 * Tints the target and its descendants together: AddAnim collects their components afresh on each
 * run and joins one colour tween set to the sequence that Anim_NBase::DoAnim prepared.
 */
#include "src/ui/anim/Anim_NColorAll.h"

#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimTargets.h"

namespace avg {

void Anim_NColorAll::LoadFields(const engine::TemplateFields& f) {
  Anim_NBase::LoadFields(f);
  StartValue = f.GetColor("StartValue", StartValue);
  EndValue = f.GetColor("EndValue", EndValue);
}

void Anim_NColorAll::AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) {
  AnimTargets::JoinColor(seq, AnimTargets::Collect(*trans, true), StartValue, EndValue, duration, easeType);
}

}  // namespace avg
