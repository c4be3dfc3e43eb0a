/*
 * Starts a position tween in world, anchored or local space, and works out how much time is left
 * for a move already under way.
 */
#include "src/ui/anim/AnimMoves.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace avg::AnimMoves {

engine::Tween Move(engine::GameObject& target, const Settings& s, float duration) {
  // The start is applied before the tween is built because an offset end is added to the position
  // read afterwards: start x 10 and end x 5 give a target of 15.
  if (s.useStart) {
    if (s.world) {
      target.SetPosition(s.start);
    } else if (target.HasRect()) {
      target.SetAnchoredPosition3D(s.start);
    } else {
      target.SetLocalPosition(s.start);
    }
  }
  if (s.world) return engine::Tween::Move(&target, s.offset ? target.Position() + s.end : s.end, duration);
  if (target.HasRect())
    return engine::Tween::MoveAnchored3D(&target, s.offset ? target.AnchoredPosition3D() + s.end : s.end, duration);
  return engine::Tween::MoveLocal(&target, s.offset ? target.LocalPosition() + s.end : s.end, duration);
}

float RemainingDuration(float duration, float start, float current, float end) {
  const float span = end - start;
  if (span == 0) return duration;
  // With duration 2, start 0, end 100 and current 75, a quarter is left: 0.5. A current of 120
  // would give -0.4 and is raised to 0.
  return std::max(0.0f, duration * (end - current) / span);
}

}  // namespace avg::AnimMoves
