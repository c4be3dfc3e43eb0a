#pragma once
// The scene pictures of a scene's data: at start every layer is hidden.
#include <memory>
#include <vector>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace avg {

class SceneLayer : public engine::Component {
 public:
  void SetSceneImage(std::shared_ptr<engine::Texture> texture);
  engine::Ref<engine::RawImage> Scene;
};

class SceneManger : public engine::Component, public engine::TemplateLoadable {
 public:
  static SceneManger* instance;

  void LoadFields(const engine::TemplateFields& fields) override;
  void Start() override;
  void OnDestroy() override;
  void HideAllLayer();

  std::vector<engine::Ref<SceneLayer>> SceneLayers;
};

}  // namespace avg
