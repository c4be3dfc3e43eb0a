// The particle emitter: the same seed gives the same particles frame by
// frame, an emitter that ends stops, and its self-destruction follows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/stage/effects/EffectComponent.h"

namespace {

// Makes a new settings object on each call, so a test can change its copy, as the cap test does,
// without touching another. In the first second it emits 80 particles: the burst of 20 at time 0
// and 60 from the rate.
std::shared_ptr<engine::ParticleSettings> Settings(bool loop) {
  auto s = std::make_shared<engine::ParticleSettings>();
  s->duration = 1;
  s->loop = loop;
  s->maxParticles = 500;
  s->startLifetime = {0.4f, 0.8f};
  s->startSpeed = {1, 3};
  s->startSize = {0.1f, 0.3f};
  s->emissionRate = 60;
  s->bursts = {{0, 20}};
  s->gravity = 2;
  s->shape.type = engine::ParticleShape::Type::Cone;
  s->shape.angle = 30;
  s->colorOverLifetime = {{0, engine::Color::White()}, {1, engine::Color{1, 1, 1, 0}}};
  return s;
}

struct Frame {
  std::vector<engine::ParticleSystem::Particle> particles;
};

// Steps a bare emitter by hand at 30 frames a second, with no runtime or scene. The seed is set
// before Play, so the first burst is drawn from it too.
std::vector<Frame> Simulated(std::uint32_t seed, int frames) {
  engine::ParticleSystem ps;
  ps.SetSettings(Settings(true));
  ps.SetSeed(seed);
  ps.Play();
  std::vector<Frame> out;
  for (int i = 0; i < frames; ++i) {
    ps.Simulate(1.0f / 30);
    // Stores a copy of the list, since the next step changes the emitter's own.
    out.push_back({ps.Particles()});
  }
  return out;
}

// Compares floats exactly and on purpose: the same seed must run through the same arithmetic, so
// even the smallest difference counts.
bool Same(const std::vector<Frame>& a, const std::vector<Frame>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t f = 0; f < a.size(); ++f) {
    if (a[f].particles.size() != b[f].particles.size()) return false;
    for (std::size_t i = 0; i < a[f].particles.size(); ++i) {
      const auto& p = a[f].particles[i];
      const auto& q = b[f].particles[i];
      if (p.position.x != q.position.x || p.position.y != q.position.y || p.size != q.size || p.age != q.age)
        return false;
    }
  }
  return true;
}

TEST(ParticleSystem, AFixedSeedGivesTheSameParticlesFrameByFrame) {
  const auto a = Simulated(42, 90);
  const auto b = Simulated(42, 90);
  EXPECT_TRUE(Same(a, b));
  EXPECT_FALSE(Same(a, Simulated(43, 90))) << "another seed, other particles";
  // 20 from the burst and 60 / 30 = 2 from the rate make 22.
  EXPECT_EQ(a.front().particles.size(), 22u) << "the burst and two frames of the rate";
}

TEST(ParticleSystem, RateBurstsLifetimeAndTheCapHold) {
  engine::ParticleSystem ps;
  auto s = Settings(true);
  // The cap is reached quickly: 20 from the burst and 2 a frame come to 30 after five frames,
  // before the shortest lifetime of 0.4 s has passed.
  s->maxParticles = 30;
  ps.SetSettings(s);
  ps.Play();
  for (int i = 0; i < 60; ++i) {
    ps.Simulate(1.0f / 30);
    ASSERT_LE(ps.ParticleCount(), 30u);
  }
  for (const auto& p : ps.Particles()) EXPECT_LT(p.age, p.lifetime);
  ASSERT_EQ(ps.Quads().size(), ps.ParticleCount());
  for (const auto& q : ps.Quads()) EXPECT_LE(q.color.a, 1.0f);
}

TEST(ParticleSystem, ANonLoopingEmitterStopsOnceItsLastParticleDies) {
  engine::ParticleSystem ps;
  ps.SetSettings(Settings(false));
  ps.Play();
  int frames = 0;
  // The limit of 300 turns an emitter that does not stop into a failure instead of an endless
  // loop.
  while (ps.IsPlaying() && frames < 300) {
    ps.Simulate(1.0f / 30);
    ++frames;
  }
  EXPECT_TRUE(ps.IsStopped());
  // One second of emission, then at most 0.8 s of the last particles.
  EXPECT_GE(frames, 30);
  // 30 frames of emission and 24 for a lifetime of 0.8 s make 54; two more allow for rounding.
  EXPECT_LE(frames, 56);
  EXPECT_GE(ps.EmittedCount(), 79u) << "the burst and a second of the rate";
  EXPECT_LE(ps.EmittedCount(), 80u);
}

TEST(ParticleSystem, AnEmitterThatEndsDestroysItself) {
  engine::Runtime runtime;
  engine::GameObject* obj = engine::GameObject::Create("burst");
  auto* ps = obj->AddComponent<engine::ParticleSystem>();
  // It must not loop, or the emitter would have no end for the destruction to follow.
  ps->SetSettings(Settings(false));
  obj->AddComponent<avg::ParticleAutoDestruction>();
  engine::Ref<engine::GameObject> ref(obj);
  runtime.RunFrames(10);
  EXPECT_TRUE(ref) << "still emitting";
  // 70 frames in all, past the 54 that emission and the last lifetimes take at 30 frames a second.
  runtime.RunFrames(60);
  EXPECT_FALSE(ref) << "gone once every particle died";
}

}  // namespace
