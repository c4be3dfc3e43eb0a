/*
 * Collects the layers named in the scene's data and hides them at start. LoadFields has to fill
 * SceneLayers before Start, or there is nothing to hide.
 */
#include "src/stage/objects/SceneManger.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"

namespace avg {

SceneManger* SceneManger::instance = nullptr;

// Finds the picture on the layer's own object at first use and keeps it; without one the texture
// is ignored.
void SceneLayer::SetSceneImage(std::shared_ptr<engine::Texture> texture) {
  if (!Scene) Scene = Owner().GetComponent<engine::RawImage>();
  if (engine::RawImage* img = Scene.Get()) img->SetTexture(std::move(texture));
}

void SceneManger::LoadFields(const engine::TemplateFields& fields) {
  // A name without an object below this one, or without a SceneLayer on it, is skipped silently.
  for (const std::string& name : fields.Strings("SceneLayers"))
    if (engine::GameObject* obj = Owner().FindDeep(name))
      if (auto* layer = obj->GetComponent<SceneLayer>()) SceneLayers.emplace_back(layer);
}

void SceneManger::Start() {
  instance = this;
  HideAllLayer();
}

void SceneManger::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SceneManger::HideAllLayer() {
  for (const auto& layer : SceneLayers)
    if (SceneLayer* l = layer.Get()) l->Owner().SetActive(false);
}

}  // namespace avg
