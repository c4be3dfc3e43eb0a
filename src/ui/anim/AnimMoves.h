#pragma once
// The move shared by the two move animations: place the object at the
// start when asked, then tween its world, anchored or local position.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine { class GameObject; }

namespace avg::AnimMoves {

struct Settings {
  bool world = false;
  bool useStart = false;
  bool offset = false;
  engine::Vec3 start{};
  engine::Vec3 end{};
};

engine::Tween Move(engine::GameObject& target, const Settings& s, float duration);

// The run left when starting from `current` on the way from start to end,
// measured on the x axis: duration x (end - current) / (end - start). Start
// and end equal on x leave the duration as it is (there is no distance to
// measure by), and a position past the end gives no time at all.
float RemainingDuration(float duration, float start, float current, float end);

}  // namespace avg::AnimMoves
