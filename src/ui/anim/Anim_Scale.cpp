/*
 * Plays one scale tween inside the sequence that TweldoHelper gives for the target and the scale
 * type. The target is settled before that: LoadFields reads it, OnCloned maps it for a copy, and
 * Awake falls back to the own object if it is still empty.
 */
#include "src/ui/anim/Anim_Scale.h"

#include "engine/core/GameObject.h"
#include "src/ui/TweldoHelper.h"
#include "src/ui/anim/AnimAutoStart.h"

namespace avg {

void Anim_Scale::LoadFields(const engine::TemplateFields& f) {
  StartScale = f.GetVec3("StartScale", StartScale);
  EndScale = f.GetVec3("EndScale", EndScale);
  timing.Load(f);
  OnAnimComplete.Load(f, "OnAnimComplete");
}

void Anim_Scale::OnCloned(const engine::CloneMap& map) {
  timing.TargetTransform = map.Map(timing.TargetTransform);
  OnAnimComplete.Remap(map);
}

void Anim_Scale::Awake() {
  if (!timing.TargetTransform) timing.TargetTransform = OwnerPtr();
}

void Anim_Scale::Start() {
  if (timing.PlayOnStart) AnimAutoStart(*this, timing.InvokeTime, [this] { DoAnim(); });
}

void Anim_Scale::DoAnim() {
  engine::GameObject* target = timing.TargetTransform.Get();
  if (!timing.usable || !target) return;
  using ET = TweldoHelper::ETweenType;
  TweldoHelper::KillTweener(target, ET::ETT_Scale, true);
  engine::Sequence seq = TweldoHelper::GetSequence(target, ET::ETT_Scale);
  // Set at once, not after Delay: with the default StartScale the target stays at size zero until
  // the delay has passed. Coming after the kill, it also overwrites whatever scale the older tween
  // left.
  target->SetLocalScale(StartScale);
  engine::Ref<Anim_Scale> self(this);
  seq.Append(engine::Tween::Scale(target, EndScale, timing.Duration)
                 .SetDelay(timing.Delay)
                 .SetEase(timing.easeType)
                 .OnComplete([self] {
                   if (Anim_Scale* a = self.Get()) a->OnAnimComplete.Invoke();
                 }));
}

}  // namespace avg
