#include "engine/assets/SceneLibrary.h"

#include <string>
#include <typeindex>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetKinds.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/Template.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {

bool BuildFrom(const SceneAsset& asset, const AssetBundle* bundle, std::string_view name) {
  AssetResolver resolver({}, bundle);
  auto tree = Template::Load(asset.Json(), resolver.ForTemplates(), name);  // logs its own failures
  if (!tree) return false;
  // The roots are built whole first, then placed in the scene; Start hooks
  // come only with the next frame, after every creation hook.
  const std::size_t roots = tree->RootCount();
  for (std::size_t i = 0; i < roots; ++i) GameObject::Adopt(tree->TakeRoot(i));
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
  // Scenes shipped with the program's packed data, outside any bundle.
  const std::string path = Format("{0}/Scenes/{1}.scene.json", Paths::PackedDataPath(), name);
  if (File::Exists(path)) {
    auto text = File::ReadText(path);
    if (text) return BuildFrom(SceneAsset(std::string(name), std::move(*text)), nullptr, name);
  }
  Log::Error(Format("Scene '{0}' is in no loaded scene bundle and not in the packed data", name));
  return false;
}

}  // namespace engine
