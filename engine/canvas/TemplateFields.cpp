/*
 * Gives component loaders typed access to their JSON fields, so that a missing or malformed value
 * ends in a default, an empty result or null and a log line instead of a failed load. The getters
 * look a field up with Find and complain through Bad. Object references go through the ids
 * gathered by the build, so they resolve only after the tree is made. Asset references are parsed
 * into an AssetRef and passed to the callbacks of TemplateAssets. Sub and SubList wrap nested
 * objects over the same build and owner with a longer label for messages.
 */
#include "engine/canvas/TemplateFields.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/canvas/RichText.h"
#include "engine/canvas/TemplateBuild.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;
using template_detail::EmptyObject;
using template_detail::Numbers;

namespace {

// One null value that lives as long as the program, so Json can return a reference even when the
// field is missing.
const json& NullJson() {
  static const json n;
  return n;
}

// Made on first use, so a class can be registered during static initialisation, whatever the order
// of the source files. Registering a class name again replaces its reader.
std::unordered_map<std::string, TemplateReaders::Reader>& Readers() {
  static std::unordered_map<std::string, TemplateReaders::Reader> r;
  return r;
}

}  // namespace

// ---------------------------------------------------------------- readers

void TemplateReaders::Register(std::string_view className, Reader reader) { Readers()[std::string(className)] = std::move(reader); }

// The pointer stays good while other classes are registered, since an unordered_map does not move
// its elements when it grows.
const TemplateReaders::Reader* TemplateReaders::Find(std::string_view className) {
  auto it = Readers().find(std::string(className));
  return it == Readers().end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- fields

TemplateFields::TemplateFields(const json& fields, TemplateBuild& build, GameObject& owner, std::string where)
    : fields_(fields.is_object() ? fields : EmptyObject()), build_(build), owner_(owner), where_(std::move(where)) {}

// A field set to null counts as missing, so it gives the default without a message. The pointer
// leads into the stored fields and is not a copy.
const json* TemplateFields::Find(std::string_view name) const {
  auto it = fields_.find(name);
  if (it == fields_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool TemplateFields::Has(std::string_view name) const { return Find(name) != nullptr; }

// Lists the keys as written, including those set to null, for which Has says false.
std::vector<std::string> TemplateFields::Names() const {
  std::vector<std::string> out;
  for (auto it = fields_.begin(); it != fields_.end(); ++it) out.push_back(it.key());
  return out;
}

// Logs only; the caller picks what to return. The label and field name let the author of a
// template find the spot.
void TemplateFields::Bad(std::string_view name, std::string_view wanted) const {
  Log::Error(Format("{0}: {1}: field \"{2}\" should be {3}; default used", build_.source, where_, name, wanted));
}

bool TemplateFields::Bool(std::string_view name, bool def) const {
  const json* v = Find(name);
  if (!v) return def;
  if (v->is_boolean()) return v->get<bool>();
  // Whole numbers are taken as flags too: 0 is false and any other is true. A number written as
  // 1.0 is a float in JSON and is refused.
  if (v->is_number_integer()) return v->get<long long>() != 0;
  Bad(name, "true or false");
  return def;
}

int TemplateFields::Int(std::string_view name, int def) const {
  const json* v = Find(name);
  if (!v) return def;
  if (v->is_number_integer()) return v->get<int>();
  if (v->is_number_float()) {
    double d = v->get<double>();
    // Accepts a float only if cutting it to an int loses nothing: 3.0 gives 3, while 3.5 becomes
    // 3, differs, and falls through to the default.
    if (d == static_cast<double>(static_cast<int>(d))) return static_cast<int>(d);
  }
  Bad(name, "a whole number");
  return def;
}

float TemplateFields::Float(std::string_view name, float def) const {
  const json* v = Find(name);
  if (!v) return def;
  if (v->is_number()) return v->get<float>();
  Bad(name, "a number");
  return def;
}

std::string TemplateFields::String(std::string_view name, std::string_view def) const {
  const json* v = Find(name);
  if (!v) return std::string(def);
  if (v->is_string()) return v->get<std::string>();
  Bad(name, "a text");
  return std::string(def);
}

Vec2 TemplateFields::GetVec2(std::string_view name, Vec2 def) const {
  const json* v = Find(name);
  if (!v) return def;
  if (Numbers(*v, 2, 2)) return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  Bad(name, "[x, y]");
  return def;
}

Vec3 TemplateFields::GetVec3(std::string_view name, Vec3 def) const {
  const json* v = Find(name);
  if (!v) return def;
  // Two numbers are enough, and z is then 0, not the z of the default: [4, 5] gives (4, 5, 0).
  if (Numbers(*v, 2, 3)) return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : 0.0f};
  Bad(name, "[x, y, z]");
  return def;
}

Color TemplateFields::GetColor(std::string_view name, Color def) const {
  const json* v = Find(name);
  if (!v) return def;
  // Three numbers mean an opaque colour, with alpha 1. The values are taken as written, with no
  // clamping or scaling.
  if (Numbers(*v, 3, 4))
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() > 3 ? (*v)[3].get<float>() : 1.0f};
  // Text that does not parse as a colour falls through to the message and the default.
  if (v->is_string())
    if (auto c = ParseColorText(v->get<std::string>())) return *c;
  Bad(name, "[r, g, b, a] or \"#RRGGBB[AA]\"");
  return def;
}

Rect TemplateFields::GetRect(std::string_view name, Rect def) const {
  const json* v = Find(name);
  if (!v) return def;
  if (Numbers(*v, 4, 4)) return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
  Bad(name, "[x, y, width, height]");
  return def;
}

// Elements of the wrong type are logged and dropped, so later ones move up: ["a", 3, "b"] gives
// "a" and "b". Do not match the result by position with another list.
std::vector<std::string> TemplateFields::Strings(std::string_view name) const {
  std::vector<std::string> out;
  const json* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Bad(name, "a list of texts");
    return out;
  }
  for (const auto& x : *v) {
    if (x.is_string()) {
      out.push_back(x.get<std::string>());
    } else {
      Bad(name, "a list of texts");
    }
  }
  return out;
}

// Drops bad elements as Strings does; whole numbers are accepted and converted.
std::vector<float> TemplateFields::Floats(std::string_view name) const {
  std::vector<float> out;
  const json* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Bad(name, "a list of numbers");
    return out;
  }
  for (const auto& x : *v) {
    if (x.is_number()) {
      out.push_back(x.get<float>());
    } else {
      Bad(name, "a list of numbers");
    }
  }
  return out;
}

std::vector<int> TemplateFields::Ints(std::string_view name) const {
  std::vector<int> out;
  const json* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Bad(name, "a list of whole numbers");
    return out;
  }
  for (const auto& x : *v) {
    // Stricter than Int: an element written 2.0 is dropped here, though Int would take it as 2.
    if (x.is_number_integer()) {
      out.push_back(x.get<int>());
    } else {
      Bad(name, "a list of whole numbers");
    }
  }
  return out;
}

// A missing or malformed field gives a reader over an empty object, so callers can read on without
// a check and get their defaults. The label grows by the field name, so messages inside it show
// the full way down.
TemplateFields TemplateFields::Sub(std::string_view name) const {
  const json* v = Find(name);
  if (v && !v->is_object()) Bad(name, "an object of fields");
  return TemplateFields(v && v->is_object() ? *v : EmptyObject(), build_, owner_, where_ + "." + std::string(name));
}

std::vector<TemplateFields> TemplateFields::SubList(std::string_view name) const {
  std::vector<TemplateFields> out;
  const json* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Bad(name, "a list of objects");
    return out;
  }
  int i = 0;
  for (const auto& x : *v) {
    // Elements that are not objects are left out without a message, but the index still counts
    // them. In a list of an object, a number and an object, the two results are labelled [0] and
    // [2], as in the text.
    if (x.is_object()) out.emplace_back(x, build_, owner_, Format("{0}.{1}[{2}]", where_, name, i));
    ++i;
  }
  return out;
}

// Turns {"ref": "door"} into the object whose id is "door". Null is a deliberate "nothing" and
// stays quiet; a wrong shape or an unknown id is logged, and both give null. The object belongs to
// its tree, not to the caller.
GameObject* TemplateFields::ObjectFrom(const json& v, std::string_view name) const {
  if (v.is_null()) return nullptr;
  auto ref = v.is_object() ? v.find("ref") : v.end();
  if (!v.is_object() || ref == v.end() || !ref->is_string()) {
    Bad(name, "{\"ref\": \"<object id>\"}");
    return nullptr;
  }
  // The table must already be full, which holds because fields are read after every root has been
  // built.
  auto it = build_.ids.find(ref->get<std::string>());
  if (it == build_.ids.end()) {
    Log::Error(Format("{0}: {1}: field \"{2}\" names object id \"{3}\", which the template does not have", build_.source,
                      where_, name, ref->get<std::string>()));
    return nullptr;
  }
  return it->second;
}

GameObject* TemplateFields::Object(std::string_view name) const {
  const json* v = Find(name);
  return v ? ObjectFrom(*v, name) : nullptr;
}

std::vector<GameObject*> TemplateFields::Objects(std::string_view name) const {
  std::vector<GameObject*> out;
  const json* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Bad(name, "a list of object references");
    return out;
  }
  // Unresolved entries stay in the list as null, so positions match the JSON; callers have to
  // check each one.
  for (const auto& x : *v) out.push_back(ObjectFrom(x, name));
  return out;
}

// Finds the first component of the referenced object that the match function accepts. An optional
// "component" text narrows the search to that exact class name, which helps when several on the
// object would match; a derived class under another name is then not found.
Component* TemplateFields::ComponentAt(std::string_view name, bool (*match)(Component*)) const {
  const json* v = Find(name);
  if (!v) return nullptr;
  GameObject* o = ObjectFrom(*v, name);
  if (!o) return nullptr;
  std::string cls = v->is_object() && v->contains("component") && (*v)["component"].is_string()
                        ? (*v)["component"].get<std::string>()
                        : std::string();
  for (auto& c : o->Components()) {
    if (!cls.empty() && c->TypeName() != cls) continue;
    if (match(c.get())) return c.get();
  }
  Log::Error(Format("{0}: {1}: field \"{2}\": object \"{3}\" has no {4} component of the kind wanted", build_.source,
                    where_, name, o->Name(), cls.empty() ? std::string("matching") : cls));
  return nullptr;
}

// Only "asset" is required. A missing "bundle" or "sprite", or one that is not text, becomes an
// empty string, and later code takes an empty sprite name to mean the whole asset. On failure, out
// is left untouched.
bool TemplateFields::ParseAsset(const json& v, std::string_view name, AssetRef& out) const {
  auto text = [&](const char* key) -> const json* {
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? &*it : nullptr;
  };
  if (!v.is_object() || !text("asset")) {
    Bad(name, "{\"bundle\": \"...\", \"asset\": \"...\"}");
    return false;
  }
  out.bundle = text("bundle") ? text("bundle")->get<std::string>() : std::string();
  out.asset = text("asset")->get<std::string>();
  out.sprite = text("sprite") ? text("sprite")->get<std::string>() : std::string();
  return true;
}

namespace {
// Asks one asset callback and logs when nothing comes back. A callback that was not set counts as
// not found, so a template can load without any assets. With asset "ui" and sprite "ok" the
// message names "ui:ok".
template <typename T>
std::shared_ptr<T> Resolve(const std::function<std::shared_ptr<T>(const AssetRef&)>& fn, const AssetRef& ref,
                           const TemplateBuild& build, const std::string& where, std::string_view kind) {
  std::shared_ptr<T> out = fn ? fn(ref) : nullptr;
  if (!out)
    Log::Warning(Format("{0}: {1}: {2} \"{3}\" of bundle \"{4}\" not found; left empty", build.source, where, kind,
                        ref.sprite.empty() ? ref.asset : ref.asset + ":" + ref.sprite, ref.bundle));
  return out;
}
}  // namespace

std::shared_ptr<Texture> TemplateFields::GetTexture(std::string_view name) const {
  const json* v = Find(name);
  AssetRef ref;
  if (!v || !ParseAsset(*v, name, ref)) return nullptr;
  return Resolve(build_.assets.texture, ref, build_, where_, "texture");
}

std::shared_ptr<Sprite> TemplateFields::SpriteFrom(const json& v, std::string_view name) const {
  AssetRef ref;
  // Null is tested first because list elements arrive here without passing through Find; an empty
  // slot in a list should not be reported.
  if (v.is_null() || !ParseAsset(v, name, ref)) return nullptr;
  return ResolveSprite(ref);
}

// Tries the sources in order and stops at the first that has the sprite: the atlas if a sprite is
// named, then the sprite callback, then the whole texture. The warning comes only when all of them
// fail.
std::shared_ptr<Sprite> TemplateFields::ResolveSprite(const AssetRef& ref) const {
  const TemplateAssets& a = build_.assets;
  if (!ref.sprite.empty() && a.atlas) {
    // A sprite of an atlas: found in the atlas unless the sprite callback knows better.
    if (auto atlas = a.atlas(ref))
      if (auto s = atlas->GetSprite(ref.sprite)) return s;
  }
  if (a.sprite)
    if (auto s = a.sprite(ref)) return s;
  // Only when no sprite was named; otherwise a misspelt sprite name would show the entire sheet
  // instead of being reported.
  if (ref.sprite.empty() && a.texture)
    if (auto t = a.texture(ref)) return Sprite::Whole(t, ref.asset);
  Log::Warning(Format("{0}: {1}: sprite \"{2}\" of bundle \"{3}\" not found; left empty", build_.source, where_,
                      ref.sprite.empty() ? ref.asset : ref.asset + ":" + ref.sprite, ref.bundle));
  return nullptr;
}

std::shared_ptr<Sprite> TemplateFields::GetSprite(std::string_view name) const {
  const json* v = Find(name);
  return v ? SpriteFrom(*v, name) : nullptr;
}

std::vector<std::shared_ptr<Sprite>> TemplateFields::GetSprites(std::string_view name) const {
  std::vector<std::shared_ptr<Sprite>> out;
  const json* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Bad(name, "a list of sprites");
    return out;
  }
  // A sprite that cannot be found keeps its place as null, so frame numbers still match the JSON
  // list.
  for (const auto& x : *v) out.push_back(SpriteFrom(x, name));
  return out;
}

std::shared_ptr<const AnimatorControllerData> TemplateFields::GetController(std::string_view name) const {
  const json* v = Find(name);
  AssetRef ref;
  if (!v || !ParseAsset(*v, name, ref)) return nullptr;
  return Resolve(build_.assets.controller, ref, build_, where_, "animator controller");
}

std::shared_ptr<const ParticleSettings> TemplateFields::GetParticles(std::string_view name) const {
  const json* v = Find(name);
  AssetRef ref;
  if (!v || !ParseAsset(*v, name, ref)) return nullptr;
  return Resolve(build_.assets.particles, ref, build_, where_, "particle settings");
}

std::shared_ptr<SpriteAtlas> TemplateFields::GetAtlas(std::string_view name) const {
  const json* v = Find(name);
  AssetRef ref;
  if (!v || !ParseAsset(*v, name, ref)) return nullptr;
  return Resolve(build_.assets.atlas, ref, build_, where_, "atlas");
}

std::shared_ptr<Font> TemplateFields::GetFont(std::string_view name) const {
  const json* v = Find(name);
  AssetRef ref;
  if (!v || !ParseAsset(*v, name, ref)) return nullptr;
  return Resolve(build_.assets.font, ref, build_, where_, "font");
}

std::shared_ptr<Material> TemplateFields::GetMaterial(std::string_view name) const {
  const json* v = Find(name);
  AssetRef ref;
  if (!v || !ParseAsset(*v, name, ref)) return nullptr;
  return Resolve(build_.assets.material, ref, build_, where_, "material");
}

// Hands out the raw value for fields with a shape of their own. A missing field gives a JSON null,
// so test the type before reading into it.
const json& TemplateFields::Json(std::string_view name) const {
  const json* v = Find(name);
  return v ? *v : NullJson();
}

}  // namespace engine
