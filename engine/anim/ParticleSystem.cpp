/*
 * Simulates 2D particles on the CPU and turns the living ones into quads for the batch it derives
 * from. Each frame Update passes the frame time to Simulate, which ages and moves particles, emits
 * new ones by rate and by burst, then rebuilds all quads. Play resets the clock, emission counters
 * and random generator that Simulate and Emit advance, so it must run before anything is emitted.
 * Emit and BuildQuads dereference the settings unchecked and rely on their callers having tested
 * them.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;

Color LerpColor(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A curve of (normalised age, value) keys, held flat outside its keys.
template <typename V, typename L>
V Sample(const std::vector<std::pair<float, V>>& keys, float t, V def, L lerp) {
  if (keys.empty()) return def;
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].first) {
      const float span = keys[i].first - keys[i - 1].first;
      const float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
      return lerp(keys[i - 1].second, keys[i].second, f);
    }
  }
  return keys.back().second;
}

}  // namespace

// Living particles, the clock and the emission state are not copied, and the generator restarts
// from the seed rather than from the other's current position.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : QuadBatch(other),
      TemplateLoadable(other),
      settings_(other.settings_),
      seed_(other.seed_),
      playOnAwake_(other.playOnAwake_),
      playOnAwakeSet_(other.playOnAwakeSet_),
      random_(other.seed_) {}

void ParticleSystem::LoadFields(const TemplateFields& f) {
  if (f.Has("seed")) SetSeed(static_cast<std::uint32_t>(f.Int("seed", 1)));
  if (f.Has("settings")) SetSettings(f.GetParticles("settings"));  // logs a miss
  if (f.Has("playOnAwake")) {
    playOnAwake_ = f.Bool("playOnAwake", true);
    playOnAwakeSet_ = true;
  }
}

void ParticleSystem::SetSettings(std::shared_ptr<const ParticleSettings> settings) {
  settings_ = std::move(settings);
  // A value set explicitly by the template wins over the one in the settings, even when settings
  // are swapped later.
  if (settings_ && !playOnAwakeSet_) playOnAwake_ = settings_->playOnAwake;
  particles_.clear();
  quads_.clear();
}

void ParticleSystem::SetSeed(std::uint32_t seed) {
  seed_ = seed;
  random_.SetSeed(seed);
}

bool ParticleSystem::WorldSpace() const {
  return settings_ && settings_->simulationSpace == ParticleSettings::Space::World;
}

void ParticleSystem::Play() {
  // Reseeding makes every Play draw the same random sequence for the same seed and settings.
  random_.SetSeed(seed_);
  particles_.clear();
  quads_.clear();
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
  cycleStart_ = 0;
  emitted_ = 0;
  emitting_ = settings_ != nullptr;
  if (emitting_ && settings_->prewarm && settings_->loop) {
    // A prewarmed loop starts as if it had run one whole duration.
    const float step = 1.0f / 30;
    for (float t = 0; t < settings_->duration; t += step) Simulate(step);
  }
}

void ParticleSystem::Stop(bool clear) {
  // Without clear, living particles keep moving until their lifetime ends, because Simulate ages
  // them whether or not it is emitting.
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  quads_.clear();
}

void ParticleSystem::Start() {
  if (playOnAwake_ && !emitting_ && particles_.empty()) Play();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

// A fixed range consumes no random number, so widening one range shifts the values of all later
// draws.
float ParticleSystem::Pick(const ParticleRange& r) { return r.min == r.max ? r.min : random_.Range(r.min, r.max); }

void ParticleSystem::Emit(int count) {
  const ParticleSettings& s = *settings_;
  // A negative maximum would become a huge unsigned number, hence the clamp before the cast.
  const std::size_t cap = static_cast<std::size_t>(std::max(0, s.maxParticles));
  const bool world = WorldSpace();
  const Affine toWorld = world && OwnerPtr() ? OwnerPtr()->WorldMatrix() : Affine{};
  for (int i = 0; i < count && particles_.size() < cap; ++i) {
    Particle p;
    Vec2 dir{0, 1};
    switch (s.shape.type) {
      case ParticleShape::Type::Point: break;
      case ParticleShape::Type::Circle: {
        const float a = random_.Range(0.0f, 2 * kPi);
        // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at half
        // the radius, which encloses a quarter of the area.
        const float r = s.shape.radius * std::sqrt(random_.Value());
        dir = {std::cos(a), std::sin(a)};
        p.position = {dir.x * r, dir.y * r};
        break;
      }
      case ParticleShape::Type::Box:
        p.position = {random_.Range(-0.5f, 0.5f) * s.shape.box.x, random_.Range(-0.5f, 0.5f) * s.shape.box.y};
        break;
      case ParticleShape::Type::Cone: {
        // The angle is measured to either side of straight up, so 30 opens a cone 60 degrees wide.
        const float half = s.shape.angle * kPi / 180.0f;
        const float a = random_.Range(-half, half);
        dir = {-std::sin(a), std::cos(a)};
        p.position = {random_.Range(-1.0f, 1.0f) * s.shape.radius, 0};
        break;
      }
    }
    const float speed = Pick(s.startSpeed);
    p.velocity = {dir.x * speed, dir.y * speed};
    if (world) {
      const Vec3 wp = toWorld.Apply({p.position.x, p.position.y, 0});
      const Vec3 wv = toWorld.ApplyVector({p.velocity.x, p.velocity.y, 0});
      p.position = {wp.x, wp.y};
      p.velocity = {wv.x, wv.y};
    }
    // BuildQuads divides by the lifetime, so it must stay above zero.
    p.lifetime = std::max(1e-3f, Pick(s.startLifetime));
    p.size = Pick(s.startSize);
    p.rotation = Pick(s.startRotation);
    p.color = s.startColor;
    particles_.push_back(p);
    ++emitted_;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!settings_ || dt < 0) return;
  const ParticleSettings& s = *settings_;
  // Age and move the living particles; the dead leave in order.
  if (!particles_.empty()) {
    std::size_t out = 0;
    for (Particle& p : particles_) {
      p.age += dt;
      if (p.age >= p.lifetime) continue;
      p.velocity.y -= s.gravity * dt;
      p.position.x += p.velocity.x * dt;
      p.position.y += p.velocity.y * dt;
      // Survivors slide down over the dead in place; out never passes the particle being read, so
      // no unread one is overwritten.
      particles_[out++] = p;
    }
    particles_.resize(out);
  }
  if (emitting_) {
    const float before = time_;
    time_ += dt;
    const float start = s.startDelay;
    const float duration = std::max(1e-3f, s.duration);
    if (time_ >= start) {
      // Emission time inside the current loop; a loop starts its bursts again.
      float from = std::max(0.0f, before - start), to = time_ - start;
      if (!s.loop) to = std::min(to, duration);
      if (to > from) {
        // The fraction left over carries to the next frame. At 50 per second and 1/60 s steps, the
        // debt reaches 0.83 and emits none, then 1.67 and emits one, keeping 0.67. Particles
        // refused by the cap are not owed later.
        emitDebt_ += s.emissionRate * (to - from);
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
      }
      // Bursts by the time inside the current cycle; a loop starts them again each cycle.
      float local = to - cycleStart_;
      while (true) {
        // The cursor only moves forward, so bursts must be sorted by time; one timed after the
        // duration never fires and holds back those behind it.
        while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= std::min(local, duration)) {
          Emit(s.bursts[nextBurst_].count);
          ++nextBurst_;
        }
        // One long step can cross several cycles. With duration 2 and local 4.5, the bursts run
        // for two full cycles, then for the remaining 0.5. The minimum duration above guarantees
        // this loop ends.
        if (!s.loop || local < duration) break;
        cycleStart_ += duration;
        local -= duration;
        nextBurst_ = 0;
      }
      if (!s.loop && time_ - start >= duration) emitting_ = false;
    }
  }
  BuildQuads();
}

void ParticleSystem::BuildQuads() {
  quads_.resize(particles_.size());
  const ParticleSettings& s = *settings_;
  const bool sized = !s.sizeOverLifetime.empty();
  const bool coloured = !s.colorOverLifetime.empty();
  // Size is the quad's height, and the width follows the sprite's proportions: a 64 by 32 sprite
  // at size 1 gets half extents of 1 and 0.5.
  const float aspect = s.sprite && s.sprite->height > 0 ? s.sprite->width / s.sprite->height : 1.0f;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    const float t = p.age / p.lifetime;
    float size = p.size;
    if (sized) size *= Sample<float>(s.sizeOverLifetime, t, 1.0f, [](float a, float b, float f) { return a + (b - a) * f; });
    Color c = p.color;
    if (coloured) {
      const Color k = Sample<Color>(s.colorOverLifetime, t, Color::White(), LerpColor);
      c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    BatchQuad& q = quads_[i];
    q.center = p.position;
    q.halfSize = {size * 0.5f * aspect, size * 0.5f};
    q.rotation = p.rotation;
    q.color = c;
  }
}

void RegisterParticleComponents() { ComponentRegistry::Register<ParticleSystem>("ParticleSystem"); }

}  // namespace engine
