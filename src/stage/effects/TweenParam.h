#pragma once
// The records of the scripted tween effects: one keyframe (TweenParam), one
// control it acts on (TweenItem) and one timed group of keyframes
// (TweenGroup). A scripted effect (EffectBase) builds them; EffectManager
// plays them.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine { class GameObject; }

namespace avg {

enum class SwitchType : std::int32_t {
  None = 0,        // the keyframe's values are set at once
  Transition = 1,  // the keyframe's values are reached by tweens over its time
};

struct TweenParam {
  std::string ControlItemName;  // a key of the effect's items ("cam": the front camera)
  engine::Vec3 Pos;             // local position
  engine::Vec2 Size;            // rectangle size
  engine::Color C{0, 0, 0, 0};  // the raw image's colour
  float Time = 0;               // seconds until the group's next keyframe, and the tweens' duration
  SwitchType CurSwitchType = SwitchType::None;
  bool isShake = false;         // a transition that shakes the position instead
  std::int32_t Layer = 0;       // n >= 1: the control becomes its parent's child n - 1
};

struct TweenItem {
  engine::Ref<engine::GameObject> transf;
  engine::Ref<engine::GameObject> rctransf;  // empty for a control without a rectangle (the camera)
};

struct TweenGroup {
  std::deque<TweenParam> tweenqueue;
  float Time = 0;  // seconds the group lasts
};

using TweenItems = std::map<std::string, TweenItem, std::less<>>;
using TweenGroups = std::deque<TweenGroup>;

}  // namespace avg
