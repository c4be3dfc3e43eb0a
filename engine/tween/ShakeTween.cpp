/*
 * Moves an object's local position along straight legs between pseudo-random offsets that are
 * fixed before the first frame is drawn. Startup records the origin and draws the offsets from the
 * stored seed, and Render maps eased progress onto the legs, so Startup has to run first. Running
 * Startup again draws the same offsets around the position the object has then.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// SplitMix64: small, fast, and the same sequence on every machine.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 24 bits fit a float exactly, so the result cannot round up to 1.
  float Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float Signed() { return Unit() * 2 - 1; }                                         // [-1, 1)
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

ShakeTween::ShakeTween(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut,
                       std::uint64_t seed)
    : TweenCore(duration),
      object_(object),
      strength_(strength),
      vibrato_(std::max(1, vibrato)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut),
      seed_(seed) {}

void ShakeTween::Startup() {
  origin_ = object_->LocalPosition();
  // At 10 per second, 0.5 s gives 5 offsets; 0.1 s would give 1 and is raised to 2.
  const int count = std::max(2, static_cast<int>(std::lround(vibrato_ * static_cast<double>(duration))));
  offsets_.clear();
  offsets_.reserve(static_cast<std::size_t>(count));
  Random random{seed_};
  float angle = random.Unit() * 360;
  for (int i = 0; i < count; ++i) {
    if (i > 0) angle += 180 + random.Signed() * randomness_;
    // With 5 offsets the fading sizes are 1, 0.8, 0.6, 0.4 and 0.2.
    const float size = fadeOut_ ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
    const float a = angle * kDegToRad;
    offsets_.push_back(Vec3{std::cos(a) * strength_.x, std::sin(a) * strength_.y, random.Signed() * strength_.z} *
                       size);
  }
}

void ShakeTween::Render(std::int64_t, double fraction, bool) {
  float e = EvaluateEase(ease, static_cast<float>(fraction));
  e = std::clamp(e, 0.0f, 1.0f);
  const auto count = static_cast<int>(offsets_.size());
  // count + 1 legs: origin -> offset 0 -> ... -> offset count-1 -> origin.
  const float x = e * static_cast<float>(count + 1);
  // With 5 offsets, e = 0.5 gives x = 3, the start of leg 3. At e = 1, x is 6, and the cap keeps
  // leg 5 with along at 1, which ends at the origin.
  const int leg = std::min(count, static_cast<int>(x));
  const float along = x - static_cast<float>(leg);
  const Vec3 from = leg == 0 ? Vec3{} : offsets_[static_cast<std::size_t>(leg - 1)];
  const Vec3 to = leg == count ? Vec3{} : offsets_[static_cast<std::size_t>(leg)];
  object_->SetLocalPosition(origin_ + from + (to - from) * along);
}

}  // namespace engine::detail
