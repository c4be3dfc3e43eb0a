/*
 * Builds tweens that drive one visual property by handing Tween a target, a getter, a setter, an
 * end value and a duration. Whole values go through Tween::To, the alpha of a colour through
 * Tween::Fade, and strings through Tween::Text. No state is kept here: what a tween needs later
 * travels in its closures.
 */
#include "engine/tween/WidgetTweens.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/canvas/Text.h"
#include "engine/render/Material.h"

namespace engine::WidgetTweens {

// The getters and setters capture the widget itself: the tween is dropped
// before they could run on a destroyed one, because the widget is its target.

Tween Color(Graphic* g, engine::Color end, float duration) {
  // The type is spelled engine::Color because plain Color names these functions inside this
  // namespace.
  return Tween::To(
      g, [g] { return g->GetColor(); }, [g](engine::Color c) { g->SetColor(c); }, end, duration);
}

Tween Fade(Graphic* g, float alpha, float duration) {
  // The closures carry the whole colour although the end value is a lone alpha, since Graphic is
  // read and written here by colour.
  return Tween::Fade(
      g, [g] { return g->GetColor(); }, [g](engine::Color c) { g->SetColor(c); }, alpha, duration);
}

Tween Fade(CanvasGroup* group, float alpha, float duration) {
  // A group's alpha is a plain float with its own accessors, so To serves here and no colour is
  // involved.
  return Tween::To(
      group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha, duration);
}

Tween Color(SpriteRenderer* r, engine::Color end, float duration) {
  return Tween::To(
      r, [r] { return r->GetColor(); }, [r](engine::Color c) { r->SetColor(c); }, end, duration);
}

Tween Fade(SpriteRenderer* r, float alpha, float duration) {
  return Tween::Fade(
      r, [r] { return r->GetColor(); }, [r](engine::Color c) { r->SetColor(c); }, alpha, duration);
}

Tween EffectColor(Shadow* e, engine::Color end, float duration) {
  return Tween::To(
      e, [e] { return e->EffectColor(); }, [e](engine::Color c) { e->SetEffectColor(c); }, end, duration);
}

Tween EffectFade(Shadow* e, float alpha, float duration) {
  return Tween::Fade(
      e, [e] { return e->EffectColor(); }, [e](engine::Color c) { e->SetEffectColor(c); }, alpha, duration);
}

Tween MaterialColor(Identity* owner, std::shared_ptr<Material> m, engine::Color end, float duration,
                    const std::string& property) {
  // The closures own copies of the shared pointer and the name: the material outlives the caller's
  // reference, and a temporary such as the default "_Color" string would be gone by the time they
  // run.
  return Tween::To(
      owner, [m, property] { return m->GetColor(property); },
      [m, property](engine::Color c) { m->SetColor(property, c); }, end, duration);
}

// The property comes before the end value here, the reverse of MaterialColor, and has no default.
Tween MaterialFloat(Identity* owner, std::shared_ptr<Material> m, const std::string& property, float end,
                    float duration) {
  return Tween::To(
      owner, [m, property] { return m->GetFloat(property); }, [m, property](float v) { m->SetFloat(property, v); },
      end, duration);
}

Tween Typing(Text* t, std::string value, float duration, TextOptions options) {
  return Tween::Text(
      t, [t] { return t->GetText(); }, [t](const std::string& s) { t->SetText(s); }, std::move(value), duration,
      options);
}

}  // namespace engine::WidgetTweens
