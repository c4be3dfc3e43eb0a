#include "engine/canvas/Template.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/canvas/RichText.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

using nlohmann::json;

// State of one template load: the ids of its objects and where assets come from.
class TemplateBuild {
 public:
  TemplateBuild(const TemplateAssets& assets, std::string source) : assets(assets), source(std::move(source)) {}
  const TemplateAssets& assets;
  std::string source;
  std::unordered_map<std::string, GameObject*> ids;
};

namespace {

const json& NullJson() {
  static const json n;
  return n;
}

const json& EmptyObject() {
  static const json o = json::object();
  return o;
}

bool Numbers(const json& v, std::size_t minCount, std::size_t maxCount) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (const auto& x : v)
    if (!x.is_number()) return false;
  return true;
}

std::unordered_map<std::string, TemplateReaders::Reader>& Readers() {
  static std::unordered_map<std::string, TemplateReaders::Reader> r;
  return r;
}

}  // namespace

// ---------------------------------------------------------------- readers

void TemplateReaders::Register(std::string_view className, Reader reader) { Readers()[std::string(className)] = std::move(reader); }

const TemplateReaders::Reader* TemplateReaders::Find(std::string_view className) {
  auto it = Readers().find(std::string(className));
  return it == Readers().end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- fields

TemplateFields::TemplateFields(const json& fields, TemplateBuild& build, GameObject& owner, std::string where)
    : fields_(fields.is_object() ? fields : EmptyObject()), build_(build), owner_(owner), where_(std::move(where)) {}

const json* TemplateFields::Find(std::string_view name) const {
  auto it = fields_.find(name);
  if (it == fields_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool TemplateFields::Has(std::string_view name) const { return Find(name) != nullptr; }

std::vector<std::string> TemplateFields::Names() const {
  std::vector<std::string> out;
  for (auto it = fields_.begin(); it != fields_.end(); ++it) out.push_back(it.key());
  return out;
}

void TemplateFields::Bad(std::string_view name, std::string_view wanted) const {
  Log::Error(Format("{0}: {1}: field \"{2}\" should be {3}; default used", build_.source, where_, name, wanted));
}

bool TemplateFields::Bool(std::string_view name, bool def) const {
  const json* v = Find(name);
  if (!v) return def;
  if (v->is_boolean()) return v->get<bool>();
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
  if (Numbers(*v, 2, 3)) return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : 0.0f};
  Bad(name, "[x, y, z]");
  return def;
}

Color TemplateFields::GetColor(std::string_view name, Color def) const {
  const json* v = Find(name);
  if (!v) return def;
  if (Numbers(*v, 3, 4))
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() > 3 ? (*v)[3].get<float>() : 1.0f};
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
    if (x.is_number_integer()) {
      out.push_back(x.get<int>());
    } else {
      Bad(name, "a list of whole numbers");
    }
  }
  return out;
}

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
    if (x.is_object()) out.emplace_back(x, build_, owner_, Format("{0}.{1}[{2}]", where_, name, i));
    ++i;
  }
  return out;
}

GameObject* TemplateFields::ObjectFrom(const json& v, std::string_view name) const {
  if (v.is_null()) return nullptr;
  auto ref = v.is_object() ? v.find("ref") : v.end();
  if (!v.is_object() || ref == v.end() || !ref->is_string()) {
    Bad(name, "{\"ref\": \"<object id>\"}");
    return nullptr;
  }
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
  for (const auto& x : *v) out.push_back(ObjectFrom(x, name));
  return out;
}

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
  if (v.is_null() || !ParseAsset(v, name, ref)) return nullptr;
  return ResolveSprite(ref);
}

std::shared_ptr<Sprite> TemplateFields::ResolveSprite(const AssetRef& ref) const {
  const TemplateAssets& a = build_.assets;
  if (!ref.sprite.empty() && a.atlas) {
    // A sprite of an atlas: found in the atlas unless the sprite callback knows better.
    if (auto atlas = a.atlas(ref))
      if (auto s = atlas->GetSprite(ref.sprite)) return s;
  }
  if (a.sprite)
    if (auto s = a.sprite(ref)) return s;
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
  for (const auto& x : *v) out.push_back(SpriteFrom(x, name));
  return out;
}

std::shared_ptr<const AnimatorControllerData> TemplateFields::GetController(std::string_view name) const {
  const json* v = Find(name);
  AssetRef ref;
  if (!v || !ParseAsset(*v, name, ref)) return nullptr;
  return Resolve(build_.assets.controller, ref, build_, where_, "animator controller");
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

const json& TemplateFields::Json(std::string_view name) const {
  const json* v = Find(name);
  return v ? *v : NullJson();
}

// ---------------------------------------------------------------- loading

namespace {

struct PendingFields {
  Ref<Component> component;
  const json* fields;
  GameObject* owner;
  std::string where;
};

class Builder {
 public:
  Builder(TemplateBuild& build) : build_(build) {}

  std::unique_ptr<GameObject> BuildRoot(const json& j, const std::string& path) {
    if (!j.is_object()) {
      Log::Error(Format("{0}: {1} is not an object; skipped", build_.source, path));
      return nullptr;
    }
    auto root = GameObject::CreateDetached(NameOf(j));
    Fill(*root, j, path + "/" + root->Name());
    return root;
  }

  void ReadAllFields() {
    for (PendingFields& p : pending_) {
      Component* c = p.component.Get();
      if (!c) continue;
      TemplateFields f(*p.fields, build_, *p.owner, p.where);
      if (auto* loadable = dynamic_cast<TemplateLoadable*>(c)) {
        Guarded(c->TypeName() + ".LoadFields", [&] { loadable->LoadFields(f); });
      } else if (const TemplateReaders::Reader* r = TemplateReaders::Find(c->TypeName())) {
        Guarded(c->TypeName() + " template fields", [&] { (*r)(*c, f); });
      } else if (p.fields->is_object() && !p.fields->empty()) {
        Log::Warning(Format("{0}: {1}: {2} reads no template fields; its fields are ignored", build_.source, p.where,
                            c->TypeName()));
      }
    }
  }

 private:
  static std::string NameOf(const json& j) {
    auto it = j.find("name");
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
  }

  bool Vec(const json& j, const char* key, std::size_t minN, std::size_t maxN, float* out, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return false;
    if (!Numbers(*it, minN, maxN)) {
      Log::Error(Format("{0}: {1}: \"{2}\" should be a list of {3} numbers; ignored", build_.source, path, key, maxN));
      return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) out[i] = (*it)[i].get<float>();
    return true;
  }

  void Fill(GameObject& o, const json& j, const std::string& path) {
    if (auto id = j.find("id"); id != j.end()) {
      if (!id->is_string() || id->get<std::string>().empty()) {
        Log::Error(Format("{0}: {1}: \"id\" should be a non-empty text; ignored", build_.source, path));
      } else if (!build_.ids.emplace(id->get<std::string>(), &o).second) {
        Log::Error(Format("{0}: {1}: id \"{2}\" is used twice; the first keeps it", build_.source, path, id->get<std::string>()));
      }
    }
    if (auto tag = j.find("tag"); tag != j.end() && tag->is_string()) o.SetTag(tag->get<std::string>());

    if (auto rect = j.find("rect"); rect != j.end()) {
      if (!rect->is_object()) {
        Log::Error(Format("{0}: {1}: \"rect\" should be an object; ignored", build_.source, path));
      } else {
        RectData& r = o.MakeRect();
        // A new object sits at its parent's origin, which MakeRect expresses
        // against the default anchors; the anchors and pivot read below would
        // then shift it. Without an explicit position the object sits at its
        // anchors.
        o.SetAnchoredPosition3D({0, 0, 0});
        float v[3] = {0, 0, 0};
        if (Vec(*rect, "anchorMin", 2, 2, v, path)) r.anchorMin = {v[0], v[1]};
        if (Vec(*rect, "anchorMax", 2, 2, v, path)) r.anchorMax = {v[0], v[1]};
        if (Vec(*rect, "pivot", 2, 2, v, path)) r.pivot = {v[0], v[1]};
        if (Vec(*rect, "sizeDelta", 2, 2, v, path)) r.sizeDelta = {v[0], v[1]};
        float a[3] = {0, 0, 0};
        if (Vec(*rect, "anchoredPosition", 2, 3, a, path)) o.SetAnchoredPosition3D({a[0], a[1], a[2]});
      }
    }
    float v[3] = {0, 0, 0};
    if (Vec(j, "position", 3, 3, v, path)) o.SetLocalPosition({v[0], v[1], v[2]});
    if (Vec(j, "euler", 3, 3, v, path)) o.SetLocalEuler({v[0], v[1], v[2]});
    if (Vec(j, "scale", 3, 3, v, path)) o.SetLocalScale({v[0], v[1], v[2]});

    if (auto comps = j.find("components"); comps != j.end()) {
      if (!comps->is_array()) {
        Log::Error(Format("{0}: {1}: \"components\" should be a list; ignored", build_.source, path));
      } else {
        for (const auto& c : *comps) AddComponentEntry(o, c, path);
      }
    }
    if (auto children = j.find("children"); children != j.end()) {
      if (!children->is_array()) {
        Log::Error(Format("{0}: {1}: \"children\" should be a list; ignored", build_.source, path));
      } else {
        for (const auto& ch : *children) {
          if (!ch.is_object()) {
            Log::Error(Format("{0}: {1}: a child is not an object; skipped", build_.source, path));
            continue;
          }
          GameObject* child = GameObject::Create(NameOf(ch), &o);
          Fill(*child, ch, path + "/" + child->Name());
        }
      }
    }
    if (auto active = j.find("active"); active != j.end() && active->is_boolean()) o.SetActive(active->get<bool>());
  }

  void AddComponentEntry(GameObject& o, const json& c, const std::string& path) {
    auto type = c.is_object() ? c.find("type") : c.end();
    if (!c.is_object() || type == c.end() || !type->is_string()) {
      Log::Error(Format("{0}: {1}: a component entry needs \"type\"; skipped", build_.source, path));
      return;
    }
    std::string cls = type->get<std::string>();
    std::unique_ptr<Component> made = ComponentRegistry::Create(cls);
    if (!made) {
      Log::Error(Format("{0}: {1}: no component class named \"{2}\"; skipped", build_.source, path, cls));
      return;
    }
    if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) made->SetEnabled(en->get<bool>());
    Component* added = o.AddComponent(std::move(made));
    auto fields = c.find("fields");
    pending_.push_back({Ref<Component>(added), fields != c.end() ? &*fields : &EmptyObject(), &o, path + "." + cls});
  }

  TemplateBuild& build_;
  std::vector<PendingFields> pending_;
};

}  // namespace

std::unique_ptr<Template> Template::Load(std::string_view text, const TemplateAssets& assets, std::string_view sourceName) {
  RegisterCanvasComponents();
  std::string source(sourceName);
  if (!Runtime::Current()) {
    Log::Error(Format("{0}: templates are built inside a running runtime; none exists", source));
    return nullptr;
  }
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error(Format("{0}: not a JSON object", source));
    return nullptr;
  }
  auto tpl = std::make_unique<Template>();
  tpl->name_ = doc.contains("name") && doc["name"].is_string() ? doc["name"].get<std::string>() : source;
  TemplateBuild build(assets, source);
  Builder builder(build);
  std::vector<const json*> roots;
  if (auto r = doc.find("root"); r != doc.end()) roots.push_back(&*r);
  if (auto rs = doc.find("roots"); rs != doc.end()) {
    if (rs->is_array()) {
      for (const auto& r : *rs) roots.push_back(&r);
    } else {
      Log::Error(Format("{0}: \"roots\" should be a list", source));
    }
  }
  if (roots.empty()) {
    Log::Error(Format("{0}: no \"root\" or \"roots\"", source));
    return nullptr;
  }
  for (const json* r : roots)
    if (auto root = builder.BuildRoot(*r, "")) tpl->roots_.push_back(std::move(root));
  builder.ReadAllFields();
  return tpl;
}

std::unique_ptr<GameObject> Template::TakeRoot(std::size_t i) {
  if (i >= roots_.size() || !roots_[i]) return nullptr;
  return std::move(roots_[i]);
}

GameObject* Template::Instantiate(GameObject* parent) const {
  if (roots_.empty() || !roots_[0]) {
    Log::Error(Format("{0}: nothing to instantiate", name_));
    return nullptr;
  }
  return GameObject::Instantiate(*roots_[0], parent);
}

std::vector<GameObject*> Template::InstantiateAll(GameObject* parent) const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_)
    if (r) out.push_back(GameObject::Instantiate(*r, parent));
  return out;
}

std::unique_ptr<GameObject> LoadTemplate(std::string_view text, const TemplateAssets& assets, std::string_view sourceName) {
  auto tpl = Template::Load(text, assets, sourceName);
  if (!tpl || tpl->RootCount() == 0) return nullptr;
  if (tpl->RootCount() > 1)
    Log::Warning(Format("{0}: {1} roots; the first is the prototype", sourceName, tpl->RootCount()));
  return tpl->TakeRoot(0);
}

}  // namespace engine
