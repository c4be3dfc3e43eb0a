#pragma once
// The form facade on "GameComponents", the one way the game opens, closes,
// freezes and unloads forms. At creation it sets up both form managers, the
// full-screen mask that covers form loads, the form layers and the front
// camera; apart from the mask fades and the run-time flags of a freeze each
// operation forwards to one manager. A typed operation uses the key of its
// class (the class name in lower case).
#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/core/GameFrameEntry.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/UIFSMManager.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace avg {

class AssetFileLoader;
class UIManager;
class XUIModule;

class UIComponent : public engine::Component {
 public:
  void Awake() override;

  template <typename T>
  void ShowUIForms(std::any pageData = {}) {
    ShowUIForms(FormClass::Of<T>(), std::move(pageData));
  }
  void ShowUIForms(const FormClass& type, std::any pageData = {});
  template <typename T>
  void CloseUIForm() {
    CloseUIForm(BaseUIForm::KeyOf(typeid(T)));
  }
  void CloseUIForm(std::string_view key);
  template <typename T>
  void ForceUnloadUI() {
    ForceUnloadUI(BaseUIForm::KeyOf(typeid(T)));
  }
  void ForceUnloadUI(const FormClass& type) { ForceUnloadUI(type.Key()); }
  void ForceUnloadUI(std::string_view key);
  template <typename T>
  void AddAssetFileLoader(AssetFileLoader* loader) {
    if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->AddAssetFileLoader(BaseUIForm::KeyOf(typeid(T)), loader);
  }
  void CloseAllUIForms();
  void ForceUnloadAllUIForms();
  // Sets every shown form aside, then marks the interface frozen and the
  // menus restricted; UnFreezeUI brings them back and clears both.
  void FreezeUI();
  void UnFreezeUI();
  // Hides / shows the object of one shown form.
  template <typename T>
  void FreezeUI() {
    if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->FreezeUI(BaseUIForm::KeyOf(typeid(T)));
  }
  template <typename T>
  void UnFreezeUI() {
    if (UIFSMManager* fsm = m_uiFsmManager.Get()) fsm->UnFreezeUI(BaseUIForm::KeyOf(typeid(T)));
  }
  void ResetUIFormNames();
  std::string GetCurUIFormNamesBySta() const;

  // Shows the mask and fades it in over 0.5 s, then runs the action; without
  // a mask image the action runs at once.
  void FadeInUIMask(std::function<void()> action);
  // Hides the mask at once (its alpha then fades back to 0 out of sight).
  void FadeOutUIMask();

  // ---- the older form path
  void LoadUI(std::string_view name);
  // Forms of the older path only; a form opened through ShowUIForms is not there.
  BaseUIForm* GetUIForm(std::string_view key) const;
  template <typename T>
  BaseUIForm* GetUIForm() const {
    return GetUIForm(BaseUIForm::KeyOf(typeid(T)));
  }
  void ClearAllUIForms();
  void ReleaseUI(std::string_view) {}

  UIFSMManager* FsmManager() const { return m_uiFsmManager.Get(); }
  engine::GameObject* Mask() const;
  engine::Image* MaskImage() const { return m_imgMask.Get(); }

 private:
  XUIModule* m_uiModule = nullptr;
  ModuleRef<UIManager> m_uiManager;
  ModuleRef<UIFSMManager> m_uiFsmManager;
  engine::Ref<engine::Image> m_imgMask;
  engine::Ref<engine::Button> m_btnMask;
};

}  // namespace avg
