/*
 * Expands a 64-bit seed into the generator's state and shapes its raw 32-bit draws into ranges and
 * points. Some methods reject draws and try again, so the number of draws per call varies, and
 * adding or removing a call shifts every later result from that source. The shared source is
 * reseeded when a runtime ends.
 */
#include "engine/platform/Random.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void Random::SetSeed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  // x moves on with each call, so a and b differ; a is drawn first, which fixes the order of the
  // state words.
  std::uint64_t a = SplitMix64(x), b = SplitMix64(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

float Random::Range(float min, float max) {
  float lo = std::min(min, max), hi = std::max(min, max);
  float v = min + (max - min) * Value();
  return std::clamp(v, lo, hi);  // rounding must not step outside the range
}

int Random::Range(int min, int max) {
  // Also keeps range above zero for the remainder below.
  if (max <= min) return min;
  // Lemire's multiply-and-reject: unbiased, one multiplication in the common case.
  const std::uint32_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * range;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < range) {
    // This is 2^32 mod range. For a range of 6 it is 4, so low values 0 to 3 are drawn again; the
    // division is skipped when low is 6 or more.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextUInt()) * range;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

Vec3 Random::InsideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, so x, y and z take their draws in a fixed order. About half
    // of the cube's points fall inside the ball.
    Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    Vec3 p = InsideUnitSphere();
    float len = p.Length();
    // A very short vector is drawn again, as scaling it up would magnify its rounding error or
    // divide by zero.
    if (len > 1e-4f) return p * (1.0f / len);
  }
}

Random& Random::Default() {
  static Random instance;
  return instance;
}

namespace {
[[maybe_unused]] const bool kReseededWithEachRun =
    Runtime::AtEndOfEveryRun([](Runtime&) { Random::SetDefaultSeed(Random::kDefaultSeed); });
}  // namespace

}  // namespace engine
