/*
 * Fades a whole subtree as one sequence, in either direction. DoAnim and RevertAnim both go
 * through Run, which ends the previous colour run on the owner, gathers the components, joins
 * their fades and appends the matching completion event. Start plays the forward direction only
 * when PlayOnStart is set.
 */
#include "src/ui/anim/Anim_FadeAll.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/tween/WidgetTweens.h"
#include "src/ui/TweldoHelper.h"
#include "src/ui/anim/AnimAutoStart.h"
#include "src/ui/anim/AnimFields.h"
#include "src/ui/anim/AnimTargets.h"

namespace avg {

void Anim_FadeAll::LoadFields(const engine::TemplateFields& f) {
  StartValue = f.Float("StartValue", StartValue);
  EndValue = f.Float("EndValue", EndValue);
  Duration = f.Float("Duration", Duration);
  Delay = f.Float("Delay", Delay);
  if (auto ease = AnimFields::ReadEase(f, "easeType", easeType)) {
    easeType = *ease;
  } else {
    usable_ = false;
  }
  OnAnimComplete.Load(f, "OnAnimComplete");
  OnAnimComplete_Revert.Load(f, "OnAnimComplete_Revert");
  InvokeTime = f.Float("InvokeTime", InvokeTime);
  PlayOnStart = f.Bool("PlayOnStart", PlayOnStart);
}

void Anim_FadeAll::OnCloned(const engine::CloneMap& map) {
  OnAnimComplete.Remap(map);
  OnAnimComplete_Revert.Remap(map);
}

void Anim_FadeAll::Start() {
  if (PlayOnStart) AnimAutoStart(*this, InvokeTime, [this] { DoAnim(); });
}

void Anim_FadeAll::DoAnim() { Run(StartValue, EndValue, true, OnAnimComplete); }
// The two ends trade places: with StartValue 0 and EndValue 1 this fades from 1 to 0 and raises
// its own event.
void Anim_FadeAll::RevertAnim() { Run(EndValue, StartValue, false, OnAnimComplete_Revert); }

void Anim_FadeAll::Run(float from, float to, bool inactiveOutlines, const AnimEvent& done) {
  if (!usable_) return;
  using ET = TweldoHelper::ETweenType;
  // Must come before GetSequence, since both use the same owner and kind and the new sequence
  // would otherwise be caught by the kill. Other tweens filed as ETT_Color on this object, such as
  // those of Anim_NFade, are stopped too.
  TweldoHelper::KillTweener(OwnerPtr(), ET::ETT_Color, true);
  engine::Sequence seq = TweldoHelper::GetSequence(OwnerPtr(), ET::ETT_Color);
  AnimTargets::Painted p;
  for (engine::Image* i : Owner().GetComponentsInChildren<engine::Image>(true)) p.graphics.push_back(i);
  for (engine::Text* t : Owner().GetComponentsInChildren<engine::Text>(true)) p.graphics.push_back(t);
  // Outlines are found through Shadow, and the cast is valid only after IsOutline has said yes.
  for (engine::Shadow* s : Owner().GetComponentsInChildren<engine::Shadow>(inactiveOutlines))
    if (s->IsOutline()) p.outlines.push_back(static_cast<engine::Outline*>(s));
  AnimTargets::JoinFade(seq, p, from, to, Duration, easeType, false, Delay);
  engine::Ref<Anim_FadeAll> self(this);
  // Points at an event member of this component, so the callback may follow it only after
  // self.Get() has shown that the component still exists.
  const AnimEvent* event = &done;
  seq.AppendCallback([self, event] {
    if (self.Get()) event->Invoke();
  });
}

}  // namespace avg
