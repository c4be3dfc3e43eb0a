#pragma once
// A particle emitter's settings as data, read from "<name>.particles.json"
// entries (see docs/assets.md). The emitter component simulates them; this
// is only their form:
//
//   { "duration": 2, "loop": true, "prewarm": false, "startDelay": 0,
//     "playOnAwake": true, "maxParticles": 200, "simulationSpace": "local",
//     "startLifetime": [0.5, 1.0], "startSpeed": 120, "startSize": [8, 16],
//     "startRotation": 0, "startColor": "#FFFFFFFF", "gravity": 0,
//     "emission": { "rate": 20, "bursts": [{ "time": 0, "count": 10 }] },
//     "shape": { "type": "cone", "radius": 10, "angle": 25, "box": [0, 0, 0] },
//     "colorOverLifetime": [{ "time": 0, "color": "#FFFFFFFF" }, { "time": 1, "color": "#FFFFFF00" }],
//     "sizeOverLifetime": [[0, 1], [1, 0.2]],
//     "sprite": { "bundle": "atlas/common", "asset": "common", "sprite": "spark" } }
//
// A number or a [min, max] pair gives a range picked per particle.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/canvas/Template.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class AssetResolver;

struct ParticleRange {
  float min = 0, max = 0;
};

struct ParticleBurst {
  float time = 0;
  int count = 0;
};

struct ParticleShape {
  enum class Type { Point, Circle, Box, Cone };
  Type type = Type::Point;
  float radius = 0;
  float angle = 0;  // degrees, cones
  Vec3 box;
};

struct ParticleSettings {
  enum class Space { Local, World };

  // Null (logged, naming `what`) when malformed. The sprite reference is
  // resolved now; a missing sprite is logged and left null.
  static std::shared_ptr<ParticleSettings> FromJson(std::string name, const nlohmann::json& data,
                                                    const AssetResolver& resolver, std::string_view what);

  std::string name;
  float duration = 5;
  bool loop = true;
  bool prewarm = false;
  float startDelay = 0;
  bool playOnAwake = true;
  int maxParticles = 1000;
  Space simulationSpace = Space::Local;
  ParticleRange startLifetime{5, 5};
  ParticleRange startSpeed{5, 5};
  ParticleRange startSize{1, 1};
  ParticleRange startRotation{0, 0};  // degrees
  Color startColor = Color::White();
  float gravity = 0;
  float emissionRate = 10;  // particles a second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape;
  std::vector<std::pair<float, Color>> colorOverLifetime;  // normalised age, colour
  std::vector<std::pair<float, float>> sizeOverLifetime;   // normalised age, size factor
  AssetRef spriteReference;  // asset name alone, or bundle, asset and atlas sprite
  std::shared_ptr<Sprite> sprite;
};

}  // namespace engine
