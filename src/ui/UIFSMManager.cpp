#include "src/ui/UIFSMManager.h"

#include "engine/core/GameObject.h"
#include "src/ui/OmbraHelper.h"
#include "src/ui/UIFormType.h"

namespace avg {

void UIFSMManager::Init(engine::GameObject* uiroot) {
  if (!uiroot) return;
  m_cacheLayer = uiroot->FindChild("Cache");
  m_layers = {};
  for (int i = 1; i <= 6; ++i) {
    engine::GameObject* layer =
        OmbraHelper::FindAndCreateTheChildNode(uiroot, UIFormTypeName(static_cast<UIFormType>(i)));
    layer->SetSiblingIndex(i + 1);
    m_layers[i] = layer;
  }
}

engine::GameObject* UIFSMManager::Layer(int formType) const {
  return formType >= 0 && formType < static_cast<int>(m_layers.size()) ? m_layers[formType].Get() : nullptr;
}

void UIFSMManager::ForceUnloadUI(std::string_view key) {
  if (!m_uiFormNames.empty() && m_uiFormNames.back() == key) m_uiFormNames.pop_back();
}

}  // namespace avg
