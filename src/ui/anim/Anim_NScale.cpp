/*
 * Adds one scale tween to the sequence that Anim_NBase runs, after setting the starting scale.
 */
#include "src/ui/anim/Anim_NScale.h"

#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimMoves.h"

namespace avg {

void Anim_NScale::LoadFields(const engine::TemplateFields& f) {
  Anim_NBase::LoadFields(f);
  StartScale = f.GetVec3("StartScale", StartScale);
  UseCurrentAsStart = f.Bool("UseCurrentAsStart", UseCurrentAsStart);
  EndScale = f.GetVec3("EndScale", EndScale);
}

void Anim_NScale::AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) {
  engine::Vec3 start = StartScale;
  if (UseCurrentAsStart) {
    start = trans->LocalScale();
    // From 0 to 1 over 1 second, a present x of 0.75 leaves about 0.25 seconds.
    duration = AnimMoves::RemainingDuration(duration, StartScale.x, start.x, EndScale.x);
  }
  // Takes effect immediately, so the starting scale already shows during Delay.
  trans->SetLocalScale(start);
  seq.Append(engine::Tween::Scale(trans, EndScale, duration).SetEase(easeType));
}

}  // namespace avg
