#pragma once
// Tween shortcuts for the canvas widgets: colours and alphas of graphics
// (images, raw images, texts), canvas groups, sprite renderers, outlines and
// shadows, material colours, and typing into a text. The widget is the
// tween's target, so Kill/Complete/IsPlaying(widget) find these tweens and a
// destroyed widget drops them.
#include <memory>
#include <string>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Material;
class Shadow;
class SpriteRenderer;
class Text;

namespace WidgetTweens {

Tween Color(Graphic* graphic, engine::Color end, float duration);
Tween Fade(Graphic* graphic, float alpha, float duration);
Tween Fade(CanvasGroup* group, float alpha, float duration);
Tween Color(SpriteRenderer* renderer, engine::Color end, float duration);
Tween Fade(SpriteRenderer* renderer, float alpha, float duration);
Tween EffectColor(Shadow* effect, engine::Color end, float duration);
Tween EffectFade(Shadow* effect, float alpha, float duration);
// A named colour property of a material ("_Color" by default). The material
// is shared, so the tween belongs to `owner` (the component showing it).
Tween MaterialColor(Identity* owner, std::shared_ptr<engine::Material> material, engine::Color end, float duration,
                    const std::string& property = "_Color");
Tween MaterialFloat(Identity* owner, std::shared_ptr<engine::Material> material, const std::string& property,
                    float end, float duration);
// Types `text` into the widget over the duration.
Tween Typing(Text* text, std::string value, float duration, TextOptions options = {});

}  // namespace WidgetTweens
}  // namespace engine
