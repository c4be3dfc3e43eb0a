/*
 * Connects the rest of the game to the form managers: Awake looks up the managers, the mask, the
 * layer root and the camera, and the other methods pass their calls on. Awake therefore has to run
 * before the first request; each forwarding method checks its target and does nothing when it is
 * absent. FreezeUI and UnFreezeUI also write flags into the global game data, and the form manager
 * reads one of them when it shows a form.
 */
#include "src/ui/UIComponent.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/WidgetTweens.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/GameRegistry.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/UIManager.h"
#include "src/ui/XUIModule.h"

namespace avg {
namespace {

constexpr float kMaskFadeSeconds = 0.5f;

// Null while no GameDataSystem is registered; a freeze then still reaches the forms and only the
// flags are skipped.
GameGlobalData* Globals() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data ? data->GameGlobalData() : nullptr;
}

}  // namespace

void UIComponent::Awake() {
  // The canvas is searched from the parent of this object, so it must hang under the same parent.
  // A missing path leaves the mask, layers or camera size unset and Awake still finishes.
  engine::GameObject* root = Owner().Parent();
  m_uiModule = XUIModule::Instance();
  m_uiModule->Init();
  m_uiManager = GameFrameEntry::GetModule<UIManager>();
  // The callback captures nothing and asks for the module when it runs, so the list keeps no
  // pointer to this component.
  m_uiManager.Get()->OpenUIFormSuccess.push_back([](BaseUIForm* form) { XUIModule::Instance()->LoadUICallback(form); });
  if (engine::GameObject* mask = root ? root->Find("AVGCanvas/FrontCanvas/Top/UIMask") : nullptr) {
    m_imgMask = mask->GetComponent<engine::Image>();
    m_btnMask = mask->GetComponent<engine::Button>();
    mask->SetActive(false);
  }
  m_uiFsmManager = GameFrameEntry::GetModule<UIFSMManager>();
  m_uiFsmManager.Get()->Init(root ? root->Find("AVGCanvas/FrontCanvas") : nullptr);
  engine::GameObject* cameraObject = root ? root->Find("AVGCanvas/FrontCamera") : nullptr;
  if (engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr)
    camera->SetOrthographicSize(GameCommonFunc::ConvertAdaptableCameraSize(GameSystemDefine::FrontCanvasCameraSize));
}

engine::GameObject* UIComponent::Mask() const {
  engine::Image* image = m_imgMask.Get();
  return image ? &image->Owner() : nullptr;
}

void UIComponent::ShowUIForms(const FormClass& type, std::any pageData) {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->ShowUIForms(type, std::move(pageData));
}

void UIComponent::CloseUIForm(std::string_view key) {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->CloseUIForms(key);
}

void UIComponent::ForceUnloadUI(std::string_view key) {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->ForceUnloadUI(key);
}

void UIComponent::CloseAllUIForms() {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->CloseAllUI();
}

void UIComponent::ForceUnloadAllUIForms() {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->ForceUnloadAllUI();
}

void UIComponent::FreezeUI() {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->FreezeAllUI();
  if (GameGlobalData* globals = Globals()) {
    // While this is set, the form manager does not add newly shown forms to the stack of opened
    // names.
    globals->IsFreezeUI = true;
    globals->IsRestrictMenu = true;
  }
}

void UIComponent::UnFreezeUI() {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->UnFreezeAllUI();
  if (GameGlobalData* globals = Globals()) {
    globals->IsFreezeUI = false;
    globals->IsRestrictMenu = false;
  }
}

void UIComponent::ResetUIFormNames() {
  if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->ResetUIFormNames();
}

std::string UIComponent::GetCurUIFormNamesBySta() const {
  UIFSMManager* fsm = m_uiFsmManager.Get();
  return fsm ? fsm->GetCurUIFormNamesBySta() : std::string();
}

void UIComponent::FadeInUIMask(std::function<void()> action) {
  engine::Image* image = m_imgMask.Get();
  if (!image) {
    // Nothing to fade: a load waiting for the fade must not wait forever.
    if (action) action();
    return;
  }
  image->Owner().SetActive(true);
  // The target repeats the present red, green and blue so that only the alpha moves: (0, 0, 0,
  // 0.2) goes to (0, 0, 0, 1).
  engine::Color c = image->GetColor();
  engine::WidgetTweens::Color(image, {c.r, c.g, c.b, 1.0f}, kMaskFadeSeconds).OnComplete([action = std::move(action)] {
    if (action) action();
  });
}

void UIComponent::FadeOutUIMask() {
  engine::Image* image = m_imgMask.Get();
  if (!image) return;
  image->Owner().SetActive(false);
  engine::WidgetTweens::Fade(image, 0.0f, kMaskFadeSeconds);
}

void UIComponent::LoadUI(std::string_view name) {
  if (UIManager* manager = m_uiManager.Get()) manager->LoadUI(name);
}

BaseUIForm* UIComponent::GetUIForm(std::string_view key) const {
  // A plain pointer that stays null until Awake has run.
  return m_uiModule ? m_uiModule->GetUIForm(key) : nullptr;
}

void UIComponent::ClearAllUIForms() {
  if (m_uiModule) m_uiModule->ClearAllUI();
}

}  // namespace avg
