/*
 * Adds one local rotation tween to the sequence that Anim_NBase runs, after placing the target at
 * its starting angles.
 */
#include "src/ui/anim/Anim_NRotate.h"

#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimMoves.h"

namespace avg {

void Anim_NRotate::LoadFields(const engine::TemplateFields& f) {
  Anim_NBase::LoadFields(f);
  StartValue = f.GetVec3("StartValue", StartValue);
  UseCurrentAsStart = f.Bool("UseCurrentAsStart", UseCurrentAsStart);
  EndValue = f.GetVec3("EndValue", EndValue);
}

void Anim_NRotate::AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) {
  engine::Vec3 start = StartValue;
  if (UseCurrentAsStart) {
    start = trans->LocalEuler();
    // StartValue still measures the full distance: from 0 to 90 over 2 seconds, a present x of 45
    // leaves about 1 second.
    duration = AnimMoves::RemainingDuration(duration, StartValue.x, start.x, EndValue.x);
  }
  trans->SetLocalEuler(start);
  seq.Append(engine::Tween::RotateLocal(trans, EndValue, duration).SetEase(easeType));
}

}  // namespace avg
