#pragma once
// The kinds of played effects, as the effect table's EffectType column holds them.
#include <cstdint>

namespace avg {

enum class EFFECT_TYPE : std::int32_t {
  UIAnimator = 0,  // an interface animation shown on the front canvas
  UV = 1,          // an animated texture, left where it was made
  Animator = 2,    // an animated object filmed by the animation camera
  Particle = 3,    // a particle system filmed by the particle camera
};

}  // namespace avg
