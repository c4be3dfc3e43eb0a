#pragma once
// The form facade on "GameComponents": at creation it sets up the form
// managers, the mask that covers form loads and the form layers; each
// operation forwards to one manager.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/frame/GameFrameEntry.h"

namespace engine { class GameObject; }

namespace avg {

class UIFSMManager;
class UIManager;

class UIComponent : public engine::Component {
 public:
  void Awake() override;

  void ForceUnloadUI(std::string_view key);
  void ResetUIFormNames();
  std::string GetCurUIFormNamesBySta() const;

  UIFSMManager* FsmManager() const { return m_uiFsmManager.Get(); }
  engine::GameObject* Mask() const { return m_mask.Get(); }

 private:
  ModuleRef<UIManager> m_uiManager;
  ModuleRef<UIFSMManager> m_uiFsmManager;
  engine::Ref<engine::GameObject> m_mask;
};

}  // namespace avg
