#pragma once
// Controller of the boot scene: starts the logo pictures of the child
// "Logo", and when they have run shows the preload panel "Canvas/UIPreload";
// Complete() then loads the main scene in its place.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/frame/processes/ENUM_PRELOADPROCESS.h"

namespace engine {
class GameObject;
}

namespace avg {

class OpeningLogo;

class PreLoadManager : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  // Pauses, logs "Success" and loads "Main" in the background, replacing
  // the boot scene.
  void Complete();
  void PreLoadSound() {}

  engine::Ref<OpeningLogo> openLogo;
  // The preload panel's object; activating it shows the panel.
  engine::Ref<engine::GameObject> uipreload;
  ENUM_PRELOADPROCESS m_processType = ENUM_PRELOADPROCESS::Logo;
  bool isPause = true;

 private:
  void OnLogoComplete();
};

}  // namespace avg
