/*
 * Turns template JSON into a detached prototype tree once, keeps the text beside it, and answers
 * each Instantiate with a copy of that tree rather than parsing again.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/assets/AssetKinds.h"
#include "engine/canvas/Template.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<TemplateAsset> TemplateAsset::Build(std::string name, std::string json, const AssetResolver& resolver,
                                                    std::string_view source) {
  std::unique_ptr<GameObject> prototype = LoadTemplate(json, resolver.ForTemplates(), source);  // logs its failures
  if (!prototype) return nullptr;
  return std::make_shared<TemplateAsset>(std::move(name), std::move(json), std::move(prototype));
}

GameObject* TemplateAsset::Instantiate(GameObject* parent) const {
  // Build never stores a null prototype, but the public constructor accepts one.
  if (!prototype_) return nullptr;
  return GameObject::Instantiate(*prototype_, parent);
}

}  // namespace engine
