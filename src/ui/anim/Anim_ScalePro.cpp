/*
 * Plays two scale tweens one after the other in the target's scale sequence. DoAnim and RevertAnim
 * both go through Run with the ends swapped and an event of their own, and Run kills the target's
 * scale tween first, so the newer call takes over from the older.
 */
#include "src/ui/anim/Anim_ScalePro.h"

#include "engine/core/GameObject.h"
#include "src/ui/TweldoHelper.h"
#include "src/ui/anim/AnimAutoStart.h"

namespace avg {

void Anim_ScalePro::LoadFields(const engine::TemplateFields& f) {
  StartScale = f.GetVec3("StartScale", StartScale);
  InterScale = f.GetVec3("InterScale", InterScale);
  EndScale = f.GetVec3("EndScale", EndScale);
  Duration2Inter = f.Float("Duration2Inter", Duration2Inter);
  Duration2End = f.Float("Duration2End", Duration2End);
  timing.Load(f, false);
  OnAnimComplete.Load(f, "OnAnimComplete");
  OnAnimComplete_Reverse.Load(f, "OnAnimComplete_Reverse");
}

void Anim_ScalePro::OnCloned(const engine::CloneMap& map) {
  timing.TargetTransform = map.Map(timing.TargetTransform);
  OnAnimComplete.Remap(map);
  OnAnimComplete_Reverse.Remap(map);
}

void Anim_ScalePro::Awake() {
  if (!timing.TargetTransform) timing.TargetTransform = OwnerPtr();
}

void Anim_ScalePro::Start() {
  if (timing.PlayOnStart) AnimAutoStart(*this, timing.InvokeTime, [this] { DoAnim(); });
}

void Anim_ScalePro::DoAnim() { Run(StartScale, EndScale, OnAnimComplete); }
void Anim_ScalePro::RevertAnim() { Run(EndScale, StartScale, OnAnimComplete_Reverse); }

// `done` must be one of this object's two event members: its address tells the direction, and it
// is used again when the last leg ends. With Duration2Inter 0.2 and Duration2End 0.5, DoAnim takes
// 0.2 then 0.5, RevertAnim 0.5 then 0.2.
void Anim_ScalePro::Run(engine::Vec3 from, engine::Vec3 to, const AnimEvent& done) {
  engine::GameObject* target = timing.TargetTransform.Get();
  if (!timing.usable || !target) return;
  using ET = TweldoHelper::ETweenType;
  TweldoHelper::KillTweener(target, ET::ETT_Scale, true);
  engine::Sequence seq = TweldoHelper::GetSequence(target, ET::ETT_Scale);
  target->SetLocalScale(from);
  engine::Ref<Anim_ScalePro> self(this);
  const AnimEvent* event = &done;
  // Going there the legs take Duration2Inter then Duration2End; coming back
  // they are run in the other order.
  const bool forward = &done == &OnAnimComplete;
  // Delay sits on the first leg alone, so there is no pause at InterScale.
  seq.Append(engine::Tween::Scale(target, InterScale, forward ? Duration2Inter : Duration2End).SetDelay(timing.Delay));
  // The event lives inside the component, so the Ref is checked before the pointer is followed.
  seq.Append(engine::Tween::Scale(target, to, forward ? Duration2End : Duration2Inter).OnComplete([self, event] {
    if (self.Get()) event->Invoke();
  }));
}

}  // namespace avg
