/*
 * Runs one alpha fade on a single component of its owner. LoadFields takes the settings from the
 * template, Start hands DoAnim to AnimAutoStart with InvokeTime, and DoAnim sets the starting
 * alpha and launches the tween that ends in OnAnimComplete. An easing that cannot be read clears
 * usable_, and DoAnim then leaves the object untouched.
 */
#include "src/ui/anim/Anim_Fade.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Shadow.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/WidgetTweens.h"
#include "src/ui/anim/AnimAutoStart.h"
#include "src/ui/anim/AnimFields.h"
#include "src/ui/anim/AnimTargets.h"

namespace avg {

void Anim_Fade::LoadFields(const engine::TemplateFields& f) {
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
  InvokeTime = f.Float("InvokeTime", InvokeTime);
}

void Anim_Fade::Start() {
  AnimAutoStart(*this, InvokeTime, [this] { DoAnim(); });
}

void Anim_Fade::DoAnim() {
  if (!usable_) return;
  // The callback keeps a Ref instead of a bare this, so a tween that outlives the component finds
  // null and raises no event.
  engine::Ref<Anim_Fade> self(this);
  auto done = [self] {
    if (Anim_Fade* a = self.Get()) a->OnAnimComplete.Invoke();
  };
  const AnimTargets::Painted p = AnimTargets::Collect(Owner(), false);
  engine::Tween t;
  // The order of the branches is the precedence: a group wins over a graphic, a graphic over an
  // outline.
  if (!p.groups.empty()) {
    engine::CanvasGroup* g = p.groups.front();
    // Older tweens on the group go first, or they would keep writing alpha against the new one.
    engine::TweenManager::Kill(g, false);
    g->SetAlpha(StartValue);
    t = engine::WidgetTweens::Fade(g, EndValue, Duration);
  } else if (!p.graphics.empty()) {
    engine::Graphic* g = p.graphics.front();
    engine::TweenManager::Kill(g, false);
    g->SetAlpha(StartValue);
    t = engine::WidgetTweens::Fade(g, EndValue, Duration);
  } else if (!p.outlines.empty()) {
    engine::Outline* o = p.outlines.front();
    engine::TweenManager::Kill(o, false);
    // Only the alpha is replaced; red, green and blue are read back and kept.
    engine::Color c = o->EffectColor();
    c.a = StartValue;
    o->SetEffectColor(c);
    t = engine::WidgetTweens::EffectFade(o, EndValue, Duration);
  } else {
    // With nothing to fade no tween starts, so OnAnimComplete is not raised either.
    return;
  }
  t.SetDelay(Delay).SetEase(easeType).OnComplete(done);
}

}  // namespace avg
