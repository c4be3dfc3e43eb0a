#pragma once
// A position shake: the local position jumps between random offsets around
// where it started and comes back there at the end. Library-internal; see
// Tween::ShakePosition.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

class ShakeTween final : public TweenCore {
 public:
  // vibrato: offsets per second; randomness: degrees by which each offset's
  // direction may stray from the opposite of the previous one (0..180);
  // fadeOut: the offsets shrink to nothing towards the end.
  ShakeTween(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut,
             std::uint64_t seed);

 protected:
  void Startup() override;
  void Render(std::int64_t loop, double fraction, bool fire) override;

 private:
  GameObject* object_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  std::uint64_t seed_;
  Vec3 origin_;
  std::vector<Vec3> offsets_;  // visited in order, from and back to the origin
};

}  // namespace engine::detail
