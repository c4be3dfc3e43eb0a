#include "engine/assets/TemplateAsset.h"

#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TemplateAsset::TreeBuilder& Builder() {
  static TemplateAsset::TreeBuilder builder;
  return builder;
}

}  // namespace

void TemplateAsset::SetTreeBuilder(TreeBuilder builder) { Builder() = std::move(builder); }
bool TemplateAsset::HasTreeBuilder() { return static_cast<bool>(Builder()); }

std::shared_ptr<TemplateAsset> TemplateAsset::Build(std::string name, std::string json, const AssetResolver& resolver) {
  std::unique_ptr<GameObject> prototype;
  if (const TreeBuilder& build = Builder()) {
    bool ran = Guarded("template builder", [&] { prototype = build(name, json, resolver); });
    if (!ran || !prototype) {
      Log::Error(Format("Template \"{0}\" could not be built", name));
      return nullptr;
    }
  }
  return std::make_shared<TemplateAsset>(std::move(name), std::move(json), std::move(prototype));
}

GameObject* TemplateAsset::Instantiate(GameObject* parent) const {
  if (!prototype_) {
    Log::Error(Format("Template \"{0}\" has no prototype to instantiate (no tree builder was installed)", name_));
    return nullptr;
  }
  return GameObject::Instantiate(*prototype_, parent);
}

}  // namespace engine
