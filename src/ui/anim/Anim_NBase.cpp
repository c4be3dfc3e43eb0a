/*
 * Carries the shared life of an animation, from template fields through start, stop and
 * completion. DoAnim stops the earlier run, obtains a sequence, lets the subclass fill it through
 * AddAnim, then adds delay, completion and loops and raises the begin event. TweenType supplies
 * the kind under which the sequence is filed and later found.
 */
#include "src/ui/anim/Anim_NBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "src/ui/anim/AnimFields.h"

namespace avg {

void Anim_NBase::LoadFields(const engine::TemplateFields& f) {
  AnimExcType = static_cast<EAnimExclusiveType>(f.Int("AnimExcType", static_cast<int>(AnimExcType)));
  if (auto target = AnimFields::ReadTarget(f, "TargetTransform", TargetTransform)) {
    TargetTransform = *target;
  } else {
    // The rest of the fields still load; DoAnim checks the flag and does nothing.
    MarkUnusable();
  }
  InvokeTime = f.Float("InvokeTime", InvokeTime);
  Delay = f.Float("Delay", Delay);
  Duration = f.Float("Duration", Duration);
  if (auto ease = AnimFields::ReadEase(f, "EaseType", EaseType)) {
    EaseType = *ease;
  } else {
    MarkUnusable();
  }
  PlayOnStart = f.Bool("PlayOnStart", PlayOnStart);
  LoopThisAnim = f.Bool("LoopThisAnim", LoopThisAnim);
  LoopCount = f.Int("LoopCount", LoopCount);
  AnimLoopType = AnimFields::ReadLoopType(f, "AnimLoopType", AnimLoopType);
  FinishLastAnim = f.Bool("FinishLastAnim", FinishLastAnim);
  OnAnimBegin.Load(f, "OnAnimBegin");
  OnAnimComplete.Load(f, "OnAnimComplete");
}

void Anim_NBase::OnCloned(const engine::CloneMap& map) {
  TargetTransform = map.Map(TargetTransform);
  OnAnimBegin.Remap(map);
  OnAnimComplete.Remap(map);
}

void Anim_NBase::Awake() {
  if (!TargetTransform) TargetTransform = OwnerPtr();
}

void Anim_NBase::Start() {
  if (!PlayOnStart) return;
  if (InvokeTime > 0) {
    Invoke([this] { DoAnim(); }, InvokeTime);
  } else {
    DoAnim();
  }
}

// EAET_SameType reaches runs that other components started on the target, while EAET_Self ends
// just the sequence remembered in AnimSequence.
void Anim_NBase::StopAnim() {
  switch (AnimExcType) {
    case EAnimExclusiveType::EAET_SameType:
      TweldoHelper::KillTweener(TargetTransform.Get(), TweenType(), FinishLastAnim);
      break;
    case EAnimExclusiveType::EAET_Self:
      AnimSequence.Kill(FinishLastAnim);
      break;
  }
}

void Anim_NBase::DoAnim() {
  engine::GameObject* target = TargetTransform.Get();
  if (!usable_ || !target) return;
  // Has to precede GetSequence: under EAET_SameType the kill goes by target and kind, which the
  // new sequence shares.
  StopAnim();
  engine::Sequence seq = TweldoHelper::GetSequence(target, TweenType());
  // Remembered so that a later StopAnim can end this run under EAET_Self.
  AnimSequence = seq;
  AddAnim(seq, target, Duration, EaseType);
  engine::Ref<Anim_NBase> self(this);
  seq.SetDelay(Delay);
  seq.OnComplete([self] {
    if (Anim_NBase* a = self.Get()) a->OnAnim_Complete();
  });
  // LoopCount and AnimLoopType have no effect unless LoopThisAnim is set.
  if (LoopThisAnim) seq.SetLoops(LoopCount, AnimLoopType);
  // Raised at once, without waiting for Delay to pass.
  OnAnim_Begin();
}

void Anim_NBase::RegisterMessages() {
  engine::Messages::Register<Anim_NBase>("DoAnim", &Anim_NBase::DoAnim);
  engine::Messages::Register<Anim_NBase>("StopAnim", &Anim_NBase::StopAnim);
}

}  // namespace avg
