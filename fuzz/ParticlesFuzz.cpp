// libFuzzer entry: a particle settings entry ("<name>.particles.json")
// through the particle kind's loader, its sprite found in the fixture.
// Malformed settings are logged, failed loads; settings that load have
// finite numbers, ranges whose minimum is not above their maximum,
// durations, delays and counts that are not negative, and life-time keys
// in order within 0..1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "AssetEntryFuzz.h"
#include "engine/assets/ParticleSettings.h"

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Good(const engine::ParticleRange& r) { return Finite(r.min) && Finite(r.max) && r.min <= r.max; }
bool Good(const engine::Color& c) { return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Asset* asset = avgfuzz::LoadEntry(data, size, "spark.particles.json");
  if (!asset) return 0;
  auto p = asset->Get<engine::ParticleSettings>();
  if (!p) std::abort();
  if (!Finite(p->duration) || p->duration < 0 || !Finite(p->startDelay) || p->startDelay < 0 || p->maxParticles < 0)
    std::abort();
  if (!Good(p->startLifetime) || !Good(p->startSpeed) || !Good(p->startSize) || !Good(p->startRotation)) std::abort();
  if (!Good(p->startColor) || !Finite(p->gravity) || !Finite(p->emissionRate) || p->emissionRate < 0) std::abort();
  for (const auto& b : p->bursts)
    if (!Finite(b.time) || b.count < 0) std::abort();
  if (!Finite(p->shape.radius) || !Finite(p->shape.angle) || !Finite(p->shape.box.x) || !Finite(p->shape.box.y) ||
      !Finite(p->shape.box.z))
    std::abort();
  float last = 0;
  for (const auto& [t, c] : p->colorOverLifetime) {
    if (!(t >= last && t <= 1) || !Good(c)) std::abort();
    last = t;
  }
  last = 0;
  for (const auto& [t, s] : p->sizeOverLifetime) {
    if (!(t >= last && t <= 1) || !Finite(s)) std::abort();
    last = t;
  }
  engine::Asset::Destroy(asset);
  return 0;
}
