#pragma once
// What a component reads from its entry in a saved object tree: the fields
// (TemplateFields), the two ways a class says how it reads them
// (TemplateLoadable, or a reader registered under its class name) and how
// named assets are found (TemplateAssets). Template.h builds the trees.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class AnimatorControllerData;  // engine/assets/AnimatorControllerData.h
struct ParticleSettings;       // engine/assets/ParticleSettings.h

// An asset named in a template: {"bundle": "ui/common", "asset": "frame"};
// a sprite of an atlas adds "sprite": "ok".
struct AssetRef {
  std::string bundle;
  std::string asset;
  std::string sprite;
};

// How templates find assets; the bundle system supplies these. A missing
// callback or a null answer leaves the field empty (logged).
struct TemplateAssets {
  std::function<std::shared_ptr<Texture>(const AssetRef&)> texture;
  std::function<std::shared_ptr<Sprite>(const AssetRef&)> sprite;
  std::function<std::shared_ptr<SpriteAtlas>(const AssetRef&)> atlas;
  std::function<std::shared_ptr<Font>(const AssetRef&)> font;
  std::function<std::shared_ptr<Material>(const AssetRef&)> material;
  // Animator controllers ("<asset>.controller.json" entries).
  std::function<std::shared_ptr<const AnimatorControllerData>(const AssetRef&)> controller;
  // Particle emitter settings ("<asset>.particles.json" entries).
  std::function<std::shared_ptr<const ParticleSettings>(const AssetRef&)> particles;
};

class TemplateBuild;

// The fields one component entry of a template sets. A getter returns the
// default when the field is absent, and logs and returns the default when it
// has the wrong form.
class TemplateFields {
 public:
  TemplateFields(const nlohmann::json& fields, TemplateBuild& build, GameObject& owner, std::string where);

  GameObject& Owner() const { return owner_; }
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

  bool Bool(std::string_view name, bool def = false) const;
  int Int(std::string_view name, int def = 0) const;
  float Float(std::string_view name, float def = 0) const;
  std::string String(std::string_view name, std::string_view def = {}) const;
  Vec2 GetVec2(std::string_view name, Vec2 def = {}) const;
  Vec3 GetVec3(std::string_view name, Vec3 def = {}) const;
  // [r, g, b, a] in 0..1 (a optional) or "#RRGGBB[AA]".
  Color GetColor(std::string_view name, Color def = Color::White()) const;
  // [x, y, width, height].
  Rect GetRect(std::string_view name, Rect def = {}) const;
  std::vector<std::string> Strings(std::string_view name) const;
  std::vector<float> Floats(std::string_view name) const;
  std::vector<int> Ints(std::string_view name) const;
  // A nested object of fields ({"normal": [...], ...}).
  TemplateFields Sub(std::string_view name) const;
  // A list of nested objects.
  std::vector<TemplateFields> SubList(std::string_view name) const;

  // {"ref": "<object id>"}: an object of the same tree.
  GameObject* Object(std::string_view name) const;
  std::vector<GameObject*> Objects(std::string_view name) const;
  // {"ref": "<object id>", "component": "ClassName"} (or no class: the
  // first component that is a T).
  template <typename T>
  T* ComponentRef(std::string_view name) const {
    return dynamic_cast<T*>(ComponentAt(name, &CastCheck<T>));
  }

  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
  std::shared_ptr<SpriteAtlas> GetAtlas(std::string_view name) const;
  std::shared_ptr<Font> GetFont(std::string_view name) const;
  std::shared_ptr<Material> GetMaterial(std::string_view name) const;
  std::vector<std::shared_ptr<Sprite>> GetSprites(std::string_view name) const;
  std::shared_ptr<const AnimatorControllerData> GetController(std::string_view name) const;
  std::shared_ptr<const ParticleSettings> GetParticles(std::string_view name) const;
  // A sprite named by a reference the component read itself (an animator's
  // sprite keys): an atlas's sprite, a sprite, or a whole picture; null
  // (logged) when none answers. The asset callbacks live only while the
  // template builds, so call this from LoadFields.
  std::shared_ptr<Sprite> ResolveSprite(const AssetRef& ref) const;

  // The raw JSON of a field (null JSON when absent), for readers of
  // settings this interface does not cover.
  const nlohmann::json& Json(std::string_view name) const;

 private:
  template <typename T>
  static bool CastCheck(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
  }
  const nlohmann::json* Find(std::string_view name) const;
  void Bad(std::string_view name, std::string_view wanted) const;
  Component* ComponentAt(std::string_view name, bool (*match)(Component*)) const;
  GameObject* ObjectFrom(const nlohmann::json& v, std::string_view name) const;
  bool ParseAsset(const nlohmann::json& v, std::string_view name, AssetRef& out) const;
  std::shared_ptr<Sprite> SpriteFrom(const nlohmann::json& v, std::string_view name) const;

  const nlohmann::json& fields_;
  TemplateBuild& build_;
  GameObject& owner_;
  std::string where_;
};

// For component classes that read their template fields themselves.
class TemplateLoadable {
 public:
  virtual ~TemplateLoadable() = default;
  virtual void LoadFields(const TemplateFields& fields) = 0;
};

// Field readers by class name, for classes that do not implement
// TemplateLoadable (the widgets, and game classes that prefer it). A registry
// of what the program contains, like the component registry: it stays for
// the program's life, across runs.
class TemplateReaders {
 public:
  using Reader = std::function<void(Component&, const TemplateFields&)>;
  static void Register(std::string_view className, Reader reader);
  // `reader` is any callable taking (T&, const TemplateFields&).
  template <typename T, typename F>
  static void RegisterFor(std::string_view className, F&& reader) {
    std::function<void(T&, const TemplateFields&)> typed(std::forward<F>(reader));
    Register(className, Reader([typed = std::move(typed)](Component& c, const TemplateFields& f) {
               if (auto* t = dynamic_cast<T*>(&c)) typed(*t, f);
             }));
  }
  static const Reader* Find(std::string_view className);
};

// Registers a class for templates by name (ComponentRegistry), with the
// reader of its fields when it has one: any callable taking
// (T&, const TemplateFields&).
template <typename T>
void RegisterTemplateComponent(std::string_view className) {
  ComponentRegistry::Register<T>(className);
}
template <typename T, typename F>
void RegisterTemplateComponent(std::string_view className, F&& reader) {
  ComponentRegistry::Register<T>(className);
  TemplateReaders::RegisterFor<T>(className, std::forward<F>(reader));
}

}  // namespace engine
