#pragma once
// The older single-instance form manager, with registries and layers of its
// own under the canvas tagged "frontUI". Only what the facade uses is here:
// its instance, its set-up and its registry. The instance is the main
// scene's: made on first use, deleted by Reset when the scene ends.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine { class GameObject; }

namespace avg {

class BaseUIForm;

class XUIModule {
 public:
  static XUIModule* Instance();
  static void Reset();

  // Finds the canvas tagged "frontUI", its "Cache" and "Effect" children and
  // finds or creates its six layers; nothing when the scene has no such canvas.
  void Init();
  // Shows a form this path has instantiated (the path's own loads are not
  // here yet, so no form arrives).
  void LoadUICallback(BaseUIForm* form);
  // The form registered with this path, or null.
  BaseUIForm* GetUIForm(std::string_view key) const;
  // Registers `form` under `key` unless the key is registered already (the
  // earlier entry stays) or either is empty; the form registered under it.
  BaseUIForm* RegisterUIForm(std::string_view key, std::shared_ptr<BaseUIForm> form);
  // Destroys the object of every form registered with this path.
  void ClearAllUI();

 private:
  std::unordered_map<std::string, std::shared_ptr<BaseUIForm>> _DicAllUIForms;
  engine::Ref<engine::GameObject> _TraCanvasTransform;
  engine::Ref<engine::GameObject> _TraCacheLayer;
  engine::Ref<engine::GameObject> _TraEffectLayer;
  engine::Ref<engine::GameObject> _TraLayerList[7];
};

}  // namespace avg
