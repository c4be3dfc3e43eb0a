#include "src/ui/UIComponent.h"

#include "engine/core/GameObject.h"
#include "src/frame/GameFrameEntry.h"
#include "src/ui/UIFSMManager.h"
#include "src/ui/UIManager.h"

namespace avg {

void UIComponent::Awake() {
  engine::GameObject* root = Owner().Parent();
  m_uiManager = GameFrameEntry::GetModule<UIManager>();
  m_mask = root ? root->Find("AVGCanvas/FrontCanvas/Top/UIMask") : nullptr;
  if (m_mask) m_mask->SetActive(false);
  m_uiFsmManager = GameFrameEntry::GetModule<UIFSMManager>();
  m_uiFsmManager.Get()->Init(root ? root->Find("AVGCanvas/FrontCanvas") : nullptr);
}

void UIComponent::ForceUnloadUI(std::string_view key) {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->ForceUnloadUI(key);
}

void UIComponent::ResetUIFormNames() {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->ResetUIFormNames();
}

std::string UIComponent::GetCurUIFormNamesBySta() const {
  UIFSMManager* fsm = m_uiFsmManager.Get();
  return fsm ? fsm->GetCurUIFormNamesBySta() : std::string();
}

}  // namespace avg
