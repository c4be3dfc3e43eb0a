/*
 * Reads a particle emitter's settings from parsed JSON into a ParticleSettings, checking as it
 * goes. FromJson works group by group, with Range and ShapeType turning single values into their
 * types. Any malformed value throws, and the one catch at the end turns that into a log line and a
 * null result, so a caller never gets a partly read object. The sprite is resolved last, and not
 * finding it is only a warning.
 */
#include "engine/assets/ParticleSettings.h"

#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetKinds.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

using namespace assetjson;

namespace {

// Accepts both written forms: 120 becomes {120, 120} and [8, 16] becomes {8, 16}. Equal ends are
// fine, while [16, 8] throws. Absent and null both give the fallback.
ParticleRange Range(const Json& o, const char* key, ParticleRange fallback) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (it->is_number()) {
    float v = NumberValue(*it, key);
    return {v, v};
  }
  if (it->is_array() && it->size() == 2) {
    ParticleRange r{NumberValue((*it)[0], key), NumberValue((*it)[1], key)};
    if (r.min > r.max) throw AssetDataError(Format("\"{0}\": min above max", key));
    return r;
  }
  throw AssetDataError(Format("\"{0}\" must be a number or [min, max]", key));
}

// Names must match exactly, so "Cone" throws just as an unknown shape does.
ParticleShape::Type ShapeType(const std::string& t) {
  if (t == "point") return ParticleShape::Type::Point;
  if (t == "circle") return ParticleShape::Type::Circle;
  if (t == "box") return ParticleShape::Type::Box;
  if (t == "cone") return ParticleShape::Type::Cone;
  throw AssetDataError(Format("unknown shape \"{0}\"", t));
}

}  // namespace

std::shared_ptr<ParticleSettings> ParticleSettings::FromJson(std::string name, const Json& data,
                                                             const AssetResolver& resolver, std::string_view what) {
  try {
    // Called only for its check; the lookups below rely on `data` being an object.
    Object(data, "particle settings");
    auto p = std::make_shared<ParticleSettings>();
    p->name = std::move(name);
    // Each field's current value is passed as its own fallback, so a missing key keeps the default
    // from the struct: without "duration" it stays 5. Change defaults there, not here.
    p->duration = Number(data, "duration", p->duration);
    p->loop = Boolean(data, "loop", p->loop);
    p->prewarm = Boolean(data, "prewarm", p->prewarm);
    p->startDelay = Number(data, "startDelay", p->startDelay);
    p->playOnAwake = Boolean(data, "playOnAwake", p->playOnAwake);
    p->maxParticles = Integer(data, "maxParticles", p->maxParticles);
    // Zero is allowed for all three; only negative values refuse the settings.
    if (p->duration < 0 || p->startDelay < 0 || p->maxParticles < 0)
      throw AssetDataError("duration, startDelay and maxParticles must not be negative");
    std::string space = Text(data, "simulationSpace", "local");
    if (space == "local") p->simulationSpace = Space::Local;
    else if (space == "world") p->simulationSpace = Space::World;
    else throw AssetDataError(Format("unknown simulation space \"{0}\"", space));
    p->startLifetime = Range(data, "startLifetime", p->startLifetime);
    p->startSpeed = Range(data, "startSpeed", p->startSpeed);
    p->startSize = Range(data, "startSize", p->startSize);
    p->startRotation = Range(data, "startRotation", p->startRotation);
    if (auto c = data.find("startColor"); c != data.end()) p->startColor = ColorValue(*c, "startColor");
    p->gravity = Number(data, "gravity", p->gravity);

    if (auto e = data.find("emission"); e != data.end()) {
      Object(*e, "\"emission\"");
      // An "emission" group without "rate" keeps the default of 10 a second, so a burst-only
      // emitter has to say "rate": 0.
      p->emissionRate = Number(*e, "rate", p->emissionRate);
      if (p->emissionRate < 0) throw AssetDataError("emission rate must not be negative");
      for (const Json& b : Array(*e, "bursts")) {
        Object(b, "a burst");
        // A burst that leaves out its time happens at 0, and one without a count emits nothing.
        ParticleBurst burst{Number(b, "time", 0), Integer(b, "count", 0)};
        if (burst.count < 0) throw AssetDataError("a burst count must not be negative");
        p->bursts.push_back(burst);
      }
    }
    if (auto s = data.find("shape"); s != data.end()) {
      Object(*s, "\"shape\"");
      // Radius, angle and box are read whatever the type is, so values the chosen shape has no use
      // for are stored rather than refused.
      p->shape.type = ShapeType(Text(*s, "type", "point"));
      p->shape.radius = Number(*s, "radius", 0);
      p->shape.angle = Number(*s, "angle", 0);
      if (auto b = s->find("box"); b != s->end()) {
        if (!b->is_array() || b->size() != 3) throw AssetDataError("\"box\" must be [x, y, z]");
        p->shape.box = {NumberValue((*b)[0], "box"), NumberValue((*b)[1], "box"), NumberValue((*b)[2], "box")};
      }
    }
    // Starts below every allowed time so that a first key at 0 passes.
    float last = -1;
    for (const Json& k : Array(data, "colorOverLifetime")) {
      Object(k, "a colour key");
      float t = Number(k, "time", 0);
      // Equal times are accepted and keep their file order; only going back fails. Times 0, 0.5,
      // 0.5, 1 pass, while 0, 0.6, 0.4 throws at the third key.
      if (t < last || t < 0 || t > 1) throw AssetDataError("colour keys must be in time order within 0..1");
      last = t;
      auto c = k.find("color");
      if (c == k.end()) throw AssetDataError("a colour key needs \"color\"");
      p->colorOverLifetime.emplace_back(t, ColorValue(*c, "color"));
    }
    // Reset because the colour keys used the same variable: a last colour key at 1 would otherwise
    // refuse a size key at 0.
    last = -1;
    for (const Json& k : Array(data, "sizeOverLifetime")) {
      if (!k.is_array() || k.size() != 2) throw AssetDataError("a size key must be [time, size]");
      float t = NumberValue(k[0], "size key time");
      if (t < last || t < 0 || t > 1) throw AssetDataError("size keys must be in time order within 0..1");
      last = t;
      p->sizeOverLifetime.emplace_back(t, NumberValue(k[1], "size key value"));
    }
    // An explicit null means no sprite, the same as leaving the key out.
    if (auto sp = data.find("sprite"); sp != data.end() && !sp->is_null()) {
      if (!AssetResolver::ParseRef(*sp, p->spriteReference))
        throw AssetDataError("\"sprite\" must name a sprite");
      // The reference stays in the settings even when this gives null, so the wanted name can
      // still be read from them.
      p->sprite = resolver.Get<Sprite>(p->spriteReference);
      if (!p->sprite)
        Log::Warning(Format("Particle settings {0}: sprite \"{1}\" not found", what, p->spriteReference.asset));
    }
    return p;
  } catch (const std::exception& e) {
    Log::Error(Format("Particle settings {0}: {1}", what, e.what()));
    return nullptr;
  }
}

}  // namespace engine
