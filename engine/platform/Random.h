#pragma once
// A small, fast, seedable random source (xoshiro128**). The same seed gives
// the same numbers on every machine, so headless runs repeat exactly.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x5eed5eedULL;

  explicit Random(std::uint64_t seed = kDefaultSeed) { SetSeed(seed); }
  void SetSeed(std::uint64_t seed);
  std::uint64_t Seed() const { return seed_; }

  std::uint32_t NextUInt() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
  }
  // Uniform in [0, 1], both ends included.
  float Value() { return static_cast<float>(static_cast<double>(NextUInt() >> 8) / 16777215.0); }
  // Uniform in [min, max], both ends included (either order).
  float Range(float min, float max);
  // Uniform integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // A point inside the ball of radius 1, and one on its surface.
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();

  // The shared source the game uses. Seeded with kDefaultSeed until a setting
  // (the --seed option, or a test) gives another. It belongs to the run:
  // each runtime's end seeds it with kDefaultSeed again (registered in
  // Random.cpp), so the next run draws the same numbers as a first one.
  static Random& Default();
  static void SetDefaultSeed(std::uint64_t seed) { Default().SetSeed(seed); }

 private:
  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  std::uint64_t seed_ = 0;
  std::uint32_t s_[4] = {};
};

}  // namespace engine
