/*
 * Gathers the paintable components of an object or its subtree, then sets their starting colour or
 * alpha and joins one tween per component to the caller's sequence. Collect only gathers; the two
 * Join functions change the components at once, before the sequence plays.
 */
#include "src/ui/anim/AnimTargets.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/tween/WidgetTweens.h"

namespace avg::AnimTargets {

namespace {

template <typename T>
std::vector<T*> Of(const engine::GameObject& o, bool deep, bool inactive) {
  // The inactive flag matters only for the deep search; the object's own components are taken
  // without it.
  return deep ? o.GetComponentsInChildren<T>(inactive) : o.GetComponents<T>();
}

std::vector<engine::Outline*> OutlinesOf(const engine::GameObject& o, bool deep, bool inactive) {
  std::vector<engine::Outline*> out;
  // Outlines are found through their base class Shadow, and plain shadows are dropped. The
  // IsOutline test is what makes the downcast valid.
  for (engine::Shadow* s : Of<engine::Shadow>(o, deep, inactive))
    if (s->IsOutline()) out.push_back(static_cast<engine::Outline*>(s));
  return out;
}

}  // namespace

Painted Collect(const engine::GameObject& object, bool withDescendants, bool includeInactive) {
  Painted p;
  p.groups = Of<engine::CanvasGroup>(object, withDescendants, includeInactive);
  p.graphics = Of<engine::Graphic>(object, withDescendants, includeInactive);
  p.outlines = OutlinesOf(object, withDescendants, includeInactive);
  p.sprites = Of<engine::SpriteRenderer>(object, withDescendants, includeInactive);
  return p;
}

void JoinColor(engine::Sequence& seq, const Painted& p, engine::Color start, engine::Color end, float duration,
               engine::Ease ease) {
  for (engine::Graphic* g : p.graphics) {
    // The start colour is written when the sequence is built, so it shows even if the sequence
    // begins later. It replaces the alpha as well as the colour.
    g->SetColor(start);
    seq.Join(engine::WidgetTweens::Color(g, end, duration).SetEase(ease));
  }
  for (engine::Outline* o : p.outlines) {
    o->SetEffectColor(start);
    seq.Join(engine::WidgetTweens::EffectColor(o, end, duration).SetEase(ease));
  }
  for (engine::SpriteRenderer* s : p.sprites) {
    s->SetColor(start);
    seq.Join(engine::WidgetTweens::Color(s, end, duration).SetEase(ease));
  }
}

void JoinFade(engine::Sequence& seq, const Painted& p, float start, float end, float duration, engine::Ease ease,
              bool byCurrent, float delay) {
  // Each tween carries its own easing and delay, so the delay applies within the sequence to every
  // joined fade alike.
  auto with = [&](engine::Tween t) { return t.SetEase(ease).SetDelay(delay); };
  for (engine::CanvasGroup* g : p.groups) {
    // With byCurrent the start value is ignored and the alpha is left untouched before the tween
    // is made.
    if (!byCurrent) g->SetAlpha(start);
    seq.Join(with(engine::WidgetTweens::Fade(g, end, duration)));
  }
  for (engine::Graphic* g : p.graphics) {
    if (!byCurrent) g->SetAlpha(start);
    seq.Join(with(engine::WidgetTweens::Fade(g, end, duration)));
  }
  for (engine::Outline* o : p.outlines) {
    if (!byCurrent) {
      // The colour is read back and only its alpha replaced, which keeps red, green and blue; an
      // outline at alpha 1 with start 0 keeps its tint and turns transparent at once.
      engine::Color c = o->EffectColor();
      c.a = start;
      o->SetEffectColor(c);
    }
    seq.Join(with(engine::WidgetTweens::EffectFade(o, end, duration)));
  }
  for (engine::SpriteRenderer* s : p.sprites) {
    if (!byCurrent) {
      // Sprite renderers get the same treatment as outlines, since here too the alpha is set
      // through the whole colour.
      engine::Color c = s->GetColor();
      c.a = start;
      s->SetColor(c);
    }
    seq.Join(with(engine::WidgetTweens::Fade(s, end, duration)));
  }
}

}  // namespace avg::AnimTargets
