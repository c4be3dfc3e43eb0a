#pragma once
// A scripted tween effect: finds the controls it moves under its effect
// node and builds its timed sequence of keyframe groups. EffectFactory makes
// one by the effect node's path; EffectManager plays what it builds.
#include <optional>
#include <string_view>

#include "src/stage/effects/TweenParam.h"

namespace engine { class GameObject; }

namespace avg {

class EffectBase {
 public:
  virtual ~EffectBase() = default;

  // The controls under `root` by key.
  virtual TweenItems InitControl(engine::GameObject* root) = 0;
  // A new queue of the effect's groups, consumed by the caller.
  virtual TweenGroups InitTween() = 0;
  // The sequence of a flag; none by default.
  virtual std::optional<TweenGroups> InitTweenByFlag(std::string_view /*flag*/) { return std::nullopt; }

 protected:
  // A keyframe: at once (None) or as tweens (Transition).
  static TweenParam Step(std::string_view item, SwitchType kind, engine::Vec3 pos, engine::Vec2 size,
                         engine::Color colour, float time, std::int32_t layer = 0) {
    TweenParam p;
    p.ControlItemName = std::string(item);
    p.CurSwitchType = kind;
    p.Pos = pos;
    p.Size = size;
    p.C = colour;
    p.Time = time;
    p.Layer = layer;
    return p;
  }
  static constexpr engine::Color White(float a) { return {1, 1, 1, a}; }
  static constexpr engine::Color Red(float a) { return {1, 0, 0, a}; }
};

}  // namespace avg
