#pragma once
// A particle emitter driven by particle settings (engine/assets/ParticleSettings.h):
// it emits by rate and bursts from its shape, ages, moves and fades its
// particles every frame on scaled time, and draws them as a quad batch (one
// quad per particle, the settings' sprite tinted by the particle's colour).
//
// Positions are in the object's local space (simulation space "local"), or
// in world space ("world": emitted at the object's world position, then left
// where they fly). Shapes emit upwards (+y) in local space: a point and a box
// straight up, a cone within its half angle of up, a circle outwards. Gravity
// pulls towards -y, in units per second squared.
//
// Every emitter draws from its own random source, seeded by "seed" (default
// 1): the same seed and the same frame times give the same particles, frame
// for frame.
//
// Life: Play starts emitting (after the start delay); a non-looping emitter
// stops emitting after its duration; Stop stops emitting and, with `clear`,
// drops the living particles. IsStopped: not emitting and no particle alive.
// playOnAwake starts it at its first frame.
//
// Template fields: "settings" (a particle-settings asset), "seed" (int),
// "playOnAwake" (bool, the settings' value when absent).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ParticleSettings.h"
#include "engine/canvas/Template.h"
#include "engine/platform/Random.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class ParticleSystem : public QuadBatch, public TemplateLoadable {
 public:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;
    Color color = Color::White();
  };

  ParticleSystem() = default;
  // A copy shares the settings and the seed, and starts afresh.
  ParticleSystem(const ParticleSystem& other);

  void LoadFields(const TemplateFields& fields) override;

  void SetSettings(std::shared_ptr<const ParticleSettings> settings);
  const ParticleSettings* Settings() const { return settings_.get(); }
  void SetSeed(std::uint32_t seed);
  std::uint32_t Seed() const { return seed_; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts (again) from time 0: the random source is seeded afresh.
  void Play();
  void Stop(bool clear = false);
  void Clear();
  bool IsEmitting() const { return emitting_; }
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsStopped() const { return !IsPlaying(); }
  // Seconds since Play.
  float Time() const { return time_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  std::size_t ParticleCount() const { return particles_.size(); }
  // Particles emitted since Play (tests and benchmarks).
  std::uint64_t EmittedCount() const { return emitted_; }

  // Advances by `dt` seconds (Update calls it with the scaled frame time).
  void Simulate(float dt);

  const Sprite* BatchSprite() const override { return settings_ ? settings_->sprite.get() : nullptr; }
  bool WorldSpace() const override;

  void Start() override;
  void Update() override;

 private:
  void Emit(int count);
  void BuildQuads();
  float Pick(const ParticleRange& r);

  std::shared_ptr<const ParticleSettings> settings_;
  std::uint32_t seed_ = 1;
  bool playOnAwake_ = true;
  bool playOnAwakeSet_ = false;
  Random random_{1};
  std::vector<Particle> particles_;
  float time_ = 0;
  float emitDebt_ = 0;  // fraction of a particle owed to the rate
  std::size_t nextBurst_ = 0;
  float cycleStart_ = 0;  // emission time at which the current loop began
  bool emitting_ = false;
  std::uint64_t emitted_ = 0;
};

// Registers "ParticleSystem" with the component registry and the template
// loader (registries of the program).
void RegisterParticleComponents();

}  // namespace engine
