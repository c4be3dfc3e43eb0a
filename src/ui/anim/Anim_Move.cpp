/*
 * Plays one move on the target held in timing, which also carries the delay, duration, easing and
 * start settings. Awake settles the target before Start may schedule DoAnim, and DoAnim replaces
 * any earlier move on that target with a new sequence.
 */
#include "src/ui/anim/Anim_Move.h"

#include "engine/core/GameObject.h"
#include "src/ui/TweldoHelper.h"
#include "src/ui/anim/AnimAutoStart.h"
#include "src/ui/anim/AnimMoves.h"

namespace avg {

void Anim_Move::LoadFields(const engine::TemplateFields& f) {
  bUseWorldPos = f.Bool("bUseWorldPos", bUseWorldPos);
  bUseStartPos = f.Bool("bUseStartPos", bUseStartPos);
  bMoveOffset = f.Bool("bMoveOffset", bMoveOffset);
  StartPos = f.GetVec3("StartPos", StartPos);
  EndPos = f.GetVec3("EndPos", EndPos);
  timing.Load(f);
  OnAnimComplete.Load(f, "OnAnimComplete");
}

void Anim_Move::OnCloned(const engine::CloneMap& map) {
  timing.TargetTransform = map.Map(timing.TargetTransform);
  OnAnimComplete.Remap(map);
}

void Anim_Move::Awake() {
  // A target from the template is kept; the owner is only the fallback.
  if (!timing.TargetTransform) timing.TargetTransform = OwnerPtr();
}

void Anim_Move::Start() {
  if (timing.PlayOnStart) AnimAutoStart(*this, timing.InvokeTime, [this] { DoAnim(); });
}

void Anim_Move::DoAnim() {
  engine::GameObject* target = timing.TargetTransform.Get();
  if (!timing.usable || !target) return;
  using ET = TweldoHelper::ETweenType;
  // Ends the earlier move before the new one is built, so that the two do not pull the target to
  // different places.
  TweldoHelper::KillTweener(target, ET::ETT_Move, true);
  engine::Sequence seq = TweldoHelper::GetSequence(target, ET::ETT_Move);
  engine::Ref<Anim_Move> self(this);
  AnimMoves::Settings s{bUseWorldPos, bUseStartPos, bMoveOffset, StartPos, EndPos};
  // Delay, easing and completion sit on the inner tween, not on the sequence as in Anim_NBase.
  seq.Append(AnimMoves::Move(*target, s, timing.Duration)
                 .SetDelay(timing.Delay)
                 .SetEase(timing.easeType)
                 .OnComplete([self] {
                   if (Anim_Move* a = self.Get()) a->OnAnimComplete.Invoke();
                 }));
}

}  // namespace avg
