/*
 * Plays a single scale tween toward full size, set going by Start or by a call to DoAnim. A
 * component whose template gives no target gets its own object in Awake, which has to come first
 * because DoAnim quits without a target.
 */
#include "src/ui/anim/Anim_ScaleReverse.h"

#include "engine/core/GameObject.h"
#include "src/ui/TweldoHelper.h"
#include "src/ui/anim/AnimAutoStart.h"

namespace avg {

void Anim_ScaleReverse::LoadFields(const engine::TemplateFields& f) {
  timing.Load(f);
  OnAnimComplete.Load(f, "OnAnimComplete");
}

void Anim_ScaleReverse::OnCloned(const engine::CloneMap& map) {
  timing.TargetTransform = map.Map(timing.TargetTransform);
  OnAnimComplete.Remap(map);
}

void Anim_ScaleReverse::Awake() {
  if (!timing.TargetTransform) timing.TargetTransform = OwnerPtr();
}

void Anim_ScaleReverse::Start() {
  if (timing.PlayOnStart) AnimAutoStart(*this, timing.InvokeTime, [this] { DoAnim(); });
}

void Anim_ScaleReverse::DoAnim() {
  engine::GameObject* target = timing.TargetTransform.Get();
  if (!timing.usable || !target) return;
  // No start scale is set here, so the tween sets out from whatever scale the target has once the
  // older scale tween is gone.
  TweldoHelper::KillTweener(target, TweldoHelper::ETweenType::ETT_Scale, true);
  engine::Ref<Anim_ScaleReverse> self(this);
  engine::Tween::Scale(target, {1, 1, 1}, timing.Duration)
      .SetDelay(timing.Delay)
      .SetEase(timing.easeType)
      .OnComplete([self] {
        if (Anim_ScaleReverse* a = self.Get()) a->OnAnimComplete.Invoke();
      });
}

}  // namespace avg
