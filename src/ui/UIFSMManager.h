#pragma once
// The form state machine (frame module, priority 50): its layers under the
// front canvas and the stack of opened form names.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "src/frame/GameModule.h"

namespace engine { class GameObject; }

namespace avg {

class UIFSMManager : public GameModule {
 public:
  int Priority() const override { return 50; }
  void OnDispose() override {}
  void Update(float, float) override {}

  // Finds the cache layer and finds or creates the six layers under `uiroot`,
  // at sibling indices 2 to 7 so Mask draws in front of PopUp and so on.
  void Init(engine::GameObject* uiroot);
  engine::GameObject* Layer(int formType) const;
  engine::GameObject* CacheLayer() const { return m_cacheLayer.Get(); }

  void SetUIFromNames(std::string_view key) { m_uiFormNames.emplace_back(key); }
  void ResetUIFormNames() { m_uiFormNames.clear(); }
  // The top of the stack, or "" when it is empty.
  std::string GetCurUIFormNamesBySta() const { return m_uiFormNames.empty() ? std::string() : m_uiFormNames.back(); }
  // Takes the key off the top of the name stack when it stands there.
  void ForceUnloadUI(std::string_view key);

 private:
  engine::Ref<engine::GameObject> m_cacheLayer;
  std::array<engine::Ref<engine::GameObject>, 7> m_layers;
  std::vector<std::string> m_uiFormNames;
};

}  // namespace avg
