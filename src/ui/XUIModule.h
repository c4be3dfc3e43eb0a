#pragma once
// The older single-instance form manager, with registries and layers of its
// own under the canvas tagged "frontUI". A form shown here is not known to
// the form state machine, and the other way round; the two share only the
// form classes. Forms without an object are loaded through the facade
// (UIManager), which hands each instantiated form back to LoadUICallback.
//
// By the field UIForms_ShowMode: a Normal form is added once and never
// closed here; ReverseChange forms stack (the one below freezes); a HideOther
// form hides every other form's object for as long as it is shown. There is
// no name stack, freeze or force-unload on this path. The instance is the
// main scene's: made on first use, deleted by Reset when the scene ends.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine { class GameObject; }

namespace avg {

class XUIModule {
 public:
  static XUIModule* Instance();
  static void Reset();

  // Finds the canvas tagged "frontUI", its "Cache" and "Effect" children and
  // finds or creates its six layers; nothing when the scene has no such canvas.
  void Init();

  template <typename T>
  void ShowUIForms(std::any pageData = {}) {
    const std::string key = BaseUIForm::KeyOf(typeid(T));
    BaseUIForm* form = GetUIForm(key);
    if (!form) {
      ShowUIForms(key, std::make_shared<T>(), std::move(pageData));
      return;
    }
    ShowUIForms(key, Shared(key), std::move(pageData));
  }
  // Registers the instance under the name (an earlier entry stays), hands it
  // the page data and shows it (an active form is redisplayed).
  void ShowUIForms(std::string_view pageName, std::shared_ptr<BaseUIForm> pageInstance, std::any pageData);
  void ShowPage(BaseUIForm* form);
  void LoadUIForm(BaseUIForm* form);
  // Shows a form that has its object: parented under its layer, then by mode.
  void LoadUICallback(BaseUIForm* form);

  void CloseUIForms(std::string_view key);
  template <typename T>
  void CloseUIForms() {
    CloseUIForms(BaseUIForm::KeyOf(typeid(T)));
  }
  // Changes nothing: Normal forms are never closed on this path.
  void CloseAllUI();
  // Destroys the object of every form registered with this path (the
  // registry keeps its entries).
  void ClearAllUI();

  // The form registered with this path, or null.
  BaseUIForm* GetUIForm(std::string_view key) const;
  template <typename T>
  bool HasUI() const {
    const std::string key = BaseUIForm::KeyOf(typeid(T));
    return !key.empty() && GetUIForm(key) != nullptr;
  }
  bool isCurShowUIByName(std::string_view key) const;
  // Registers `form` under `key` unless the key is registered already (the
  // earlier entry stays) or either is empty; the form registered under it.
  BaseUIForm* RegisterUIForm(std::string_view key, std::shared_ptr<BaseUIForm> form);

  // Parks the form under the cache layer and hides it.
  void HideForm(BaseUIForm* form);
  void TempHideForm(BaseUIForm* form);
  // The x scale of every layer and of the Effect layer.
  void InitLayer(float layer);

  engine::GameObject* Canvas() const { return _TraCanvasTransform.Get(); }
  engine::GameObject* Layer(UIFormType type) const;
  engine::GameObject* CacheLayer() const { return _TraCacheLayer.Get(); }
  std::size_t StackCount() const { return _StaCurrentUIForms.size(); }
  std::size_t ShownCount() const { return _DicCurrentShowUIForms.size(); }

 private:
  std::shared_ptr<BaseUIForm> Shared(std::string_view key) const;
  void EnsureCanvas();
  void LoadUIToCurrentCache(BaseUIForm* form);
  void PushUIFormToStack(BaseUIForm* form);
  void EnterUIFormsAndHideOther(BaseUIForm* form);
  void ExitUIForms(std::string_view key);
  void PopUIForms();
  void ExitUIFormsAndDisplayOther(std::string_view key);
  void ClearStackArray();

  std::unordered_map<std::string, std::shared_ptr<BaseUIForm>> _DicAllUIForms;
  std::unordered_map<std::string, BaseUIForm*> _DicCurrentShowUIForms;
  std::vector<BaseUIForm*> _StaCurrentUIForms;
  engine::Ref<engine::GameObject> _TraCanvasTransform;
  engine::Ref<engine::GameObject> _TraCacheLayer;
  engine::Ref<engine::GameObject> _TraEffectLayer;
  engine::Ref<engine::GameObject> _TraLayerList[7];
};

}  // namespace avg
