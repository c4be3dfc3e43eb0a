/*
 * Turns JSON text into detached object trees, then hands them over or copies them into a scene.
 * Load works in two passes: a Builder first makes the objects and components, noting ids and
 * setting component fields aside, and reads those fields once all roots stand. A reference can
 * therefore name an object that comes later in the text or under another root. TemplateBuild
 * carries the ids from the first pass to the second, and the parsed document has to outlive both
 * because the fields set aside point into it.
 */
#include "engine/canvas/Template.h"

#include <nlohmann/json.hpp>

#include "engine/canvas/TemplateBuild.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

using nlohmann::json;
using template_detail::EmptyObject;
using template_detail::Numbers;

// ---------------------------------------------------------------- loading

namespace {

// A component's fields waiting for the second pass. The fields pointer leads into the parsed
// document or to the shared empty object, and owner does not own, so an entry is good only during
// the load that made it.
struct PendingFields {
  Ref<Component> component;
  const json* fields;
  GameObject* owner;
  std::string where;
};

// Call BuildRoot for every root, then ReadAllFields once. The waiting list is not emptied
// afterwards, so a second call would load the same fields again.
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
      // A component that no longer exists by now gives null here and is passed over.
      Component* c = p.component.Get();
      if (!c) continue;
      TemplateFields f(*p.fields, build_, *p.owner, p.where);
      // A component that loads its own fields comes first; a reader registered under its class
      // name is used only for the others. When neither exists, the warning is given only if there
      // are fields to lose.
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

  // Returns true only when it has written to out, so a missing, null or malformed key leaves the
  // caller's value alone. The array needs room for maxN floats. With limits 2 and 3, [10, 20]
  // fills the first two and leaves the third as it was.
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

  // Applies one JSON entry to an object that already exists, then does the same for its children.
  // The path is used only in log messages and component labels. A fault in one part is logged and
  // the rest is still applied.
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
        // Starts at zero, so a position of two numbers gets z 0.
        float a[3] = {0, 0, 0};
        if (Vec(*rect, "anchoredPosition", 2, 3, a, path)) o.SetAnchoredPosition3D({a[0], a[1], a[2]});
      }
    }
    // Read after the rect, so a "position" given next to one is applied on top of it.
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
    // Comes after the components and children, so the whole subtree is in place when the state is
    // set. A value that is not true or false is passed over.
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
    // Set before the component is attached, so it joins the object already in the state the
    // template asks for.
    if (auto en = c.find("enabled"); en != c.end() && en->is_boolean()) made->SetEnabled(en->get<bool>());
    Component* added = o.AddComponent(std::move(made));
    auto fields = c.find("fields");
    // Without "fields" the component still gets an entry, over the empty object, so its loader
    // runs and sees every field as missing. The label of a Button on Ok under the root Menu is
    // "/Menu/Ok.Button".
    pending_.push_back({Ref<Component>(added), fields != c.end() ? &*fields : &EmptyObject(), &o, path + "." + cls});
  }

  TemplateBuild& build_;
  std::vector<PendingFields> pending_;
};

}  // namespace

std::unique_ptr<Template> Template::Load(std::string_view text, const TemplateAssets& assets, std::string_view sourceName) {
  // Has to come before the build, which finds component classes by their registered names.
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
  bool rootList = false;  // an empty "roots" list is an empty scene, not a fault
  // Both keys may be used together; the single root then goes ahead of the list.
  if (auto r = doc.find("root"); r != doc.end()) roots.push_back(&*r);
  if (auto rs = doc.find("roots"); rs != doc.end()) {
    if (rs->is_array()) {
      rootList = true;
      for (const auto& r : *rs) roots.push_back(&r);
    } else {
      Log::Error(Format("{0}: \"roots\" should be a list", source));
    }
  }
  if (roots.empty() && !rootList) {
    Log::Error(Format("{0}: no \"root\" or \"roots\"", source));
    return nullptr;
  }
  // A root that is not an object is left out, so positions close up: if the first of three is bad,
  // index 0 holds the second. If all are bad, the result is a template with no roots, not null.
  for (const json* r : roots)
    if (auto root = builder.BuildRoot(*r, "")) tpl->roots_.push_back(std::move(root));
  builder.ReadAllFields();
  return tpl;
}

// Leaves an empty slot behind, so RootCount and the other positions do not change. Taking the same
// root twice gives null, and Instantiate has nothing to copy once root 0 is gone.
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

// Emptied slots are skipped, so the result can be shorter than RootCount.
std::vector<GameObject*> Template::InstantiateAll(GameObject* parent) const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_)
    if (r) out.push_back(GameObject::Instantiate(*r, parent));
  return out;
}

// The template is destroyed on return and any further roots go with it; only the first one
// survives, owned by the caller.
std::unique_ptr<GameObject> LoadTemplate(std::string_view text, const TemplateAssets& assets, std::string_view sourceName) {
  auto tpl = Template::Load(text, assets, sourceName);
  if (!tpl || tpl->RootCount() == 0) return nullptr;
  if (tpl->RootCount() > 1)
    Log::Warning(Format("{0}: {1} roots; the first is the prototype", sourceName, tpl->RootCount()));
  return tpl->TakeRoot(0);
}

}  // namespace engine
