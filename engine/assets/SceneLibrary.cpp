#include "engine/assets/SceneLibrary.h"

#include <string>
#include <typeindex>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/Template.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

bool BuildFrom(const SceneAsset& asset, const AssetBundle* bundle, std::string_view name) {
  AssetResolver resolver({}, bundle);
  auto tree = Template::Load(asset.Json(), resolver.ForTemplates(), name);  // logs its own failures
  if (!tree) return false;
  // Every root is built as a prototype first and copied in one by one, so the
  // creation hooks of the whole scene run before any start hook.
  tree->InstantiateAll(nullptr);
  return true;
}

}  // namespace

void SceneLibrary::Install(Runtime& runtime) {
  runtime.SetSceneSource([](std::string_view name, Scene& scene) { return Build(name, scene); });
}

bool SceneLibrary::Build(std::string_view name, Scene&) {
  const std::type_index sceneType(typeid(SceneAsset));
  for (AssetBundle* b : AssetBundle::AllLoaded()) {
    if (!b->Contains(name, sceneType)) continue;
    Asset* a = b->LoadAsset(name, sceneType);
    auto scene = a ? a->Get<SceneAsset>() : nullptr;
    return scene && BuildFrom(*scene, b, name);
  }
  if (Asset* a = Resources::Load(Format("Scenes/{0}", name), sceneType)) {
    if (auto scene = a->Get<SceneAsset>()) return BuildFrom(*scene, nullptr, name);
  }
  Log::Error(Format("Scene '{0}' is in no loaded scene bundle and not in the resource folder", name));
  return false;
}

}  // namespace engine
