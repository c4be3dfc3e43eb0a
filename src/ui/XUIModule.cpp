/*
 * Keeps UI forms by name and shows, stacks and hides them on layers of one canvas. A show request
 * registers the form and then redisplays it if active, asks the UI component to load it if it has
 * no object, or else goes to LoadUICallback, which parents it and picks one of three ways to
 * display it by its show mode. One map owns the forms; the stack and the map of shown forms hold
 * plain pointers into it. The canvas is searched for again on use until it has been found.
 */
#include "src/ui/XUIModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/ui/OmbraHelper.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFormType.h"

namespace avg {

namespace {

std::unique_ptr<XUIModule>& TheModule() {
  // The pointer outlives the module it holds: Reset leaves it null and the next Instance call
  // builds a new, empty module. Pointers from earlier Instance calls must not be used after Reset.
  static std::unique_ptr<XUIModule> module;
  return module;
}

std::string Key(const BaseUIForm& form) { return form.UIName(); }

}  // namespace

XUIModule* XUIModule::Instance() {
  auto& module = TheModule();
  if (!module) module = std::make_unique<XUIModule>();
  return module.get();
}

void XUIModule::Reset() { TheModule().reset(); }

void XUIModule::Init() {
  engine::GameObject* canvas = engine::GameObject::FindWithTag("frontUI");
  _TraCanvasTransform = canvas;
  // The canvas reference stays empty here, which is what makes EnsureCanvas try again later.
  if (!canvas) return;
  _TraCacheLayer = canvas->FindChild("Cache");
  _TraEffectLayer = canvas->FindChild("Effect");
  // The index is the numeric value of the form type, so slot 0 of the seven-slot array stays
  // empty.
  for (int i = 1; i <= 6; ++i) {
    engine::GameObject* layer =
        OmbraHelper::FindAndCreateTheChildNode(canvas, UIFormTypeName(static_cast<UIFormType>(i)));
    // The layers take sibling places 2 to 7: layer 1 goes to place 2 and layer 6 to place 7, so a
    // higher type value comes later among the siblings.
    layer->SetSiblingIndex(i + 1);
    _TraLayerList[i] = layer;
  }
}

void XUIModule::EnsureCanvas() {
  // The facade sets the path up while the main scene is still being built,
  // before the tagged canvas can be found: look again on first use.
  if (!_TraCanvasTransform) Init();
}

engine::GameObject* XUIModule::Layer(UIFormType type) const {
  const int i = static_cast<int>(type);
  // A value outside 1 to 6 gives null instead of reading past the array, and so does a layer that
  // has not been set up.
  return i >= 1 && i <= 6 ? _TraLayerList[i].Get() : nullptr;
}

std::shared_ptr<BaseUIForm> XUIModule::Shared(std::string_view key) const {
  auto it = _DicAllUIForms.find(std::string(key));
  return it == _DicAllUIForms.end() ? nullptr : it->second;
}

void XUIModule::ShowUIForms(std::string_view pageName, std::shared_ptr<BaseUIForm> pageInstance, std::any pageData) {
  if (!pageInstance || pageName.empty()) {
    Log::Error("[UI] show page error with :{0}maybe null instance", std::string(pageName));
    return;
  }
  EnsureCanvas();
  // From here on only the returned form counts: when the name was registered before, it is the
  // earlier instance, not the one passed in.
  BaseUIForm* form = RegisterUIForm(pageName, std::move(pageInstance));
  form->data = std::move(pageData);
  if (engine::GameObject* o = form->transform(); o && !o->ActiveInHierarchy()) o->SetActive(true);
  if (form->isActive()) {
    form->Redisplay();
    return;
  }
  ShowPage(form);
}

void XUIModule::ShowPage(BaseUIForm* form) {
  if (!form) return;
  // This path never fades the mask in, whatever the form asks.
  (void)form->isOpenMask();
  if (!form->transform()) {
    // Showing stops here for now; it goes on once the loaded form comes back through
    // LoadUICallback.
    LoadUIForm(form);
  } else {
    LoadUICallback(form);
  }
}

void XUIModule::LoadUIForm(BaseUIForm* form) {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->LoadUI(Key(*form));
}

void XUIModule::LoadUICallback(BaseUIForm* form) {
  if (!form) return;
  EnsureCanvas();
  const UIType& type = form->CurrentUIType();
  // Clearing comes before the mode is handled, so a ReverseChange form that clears the stack ends
  // up alone on it, and the former top is not frozen. The forms dropped from the stack get no call
  // to hide.
  if (type.IsClearStack) ClearStackArray();
  if (form->isOpenMask())
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->FadeOutUIMask();
  if (engine::GameObject* layer = Layer(type.UIForms_Type))
    if (engine::GameObject* o = form->transform()) o->SetParent(layer, false);
  switch (type.UIForms_ShowMode) {
    case UIFormShowMode::Normal: LoadUIToCurrentCache(form); break;
    case UIFormShowMode::ReverseChange: PushUIFormToStack(form); break;
    case UIFormShowMode::HideOther: EnterUIFormsAndHideOther(form); break;
  }
}

void XUIModule::LoadUIToCurrentCache(BaseUIForm* form) {
  const std::string key = Key(*form);
  // A form already in the map is left alone, so a repeated request does not call Display twice.
  if (_DicCurrentShowUIForms.count(key)) return;
  _DicCurrentShowUIForms[key] = form;
  form->Display();
}

void XUIModule::PushUIFormToStack(BaseUIForm* form) {
  // With A on the stack, pushing B freezes A, displays B and leaves A, B with B on top.
  if (!_StaCurrentUIForms.empty()) _StaCurrentUIForms.back()->Freeze();
  form->Display();
  _StaCurrentUIForms.push_back(form);
}

void XUIModule::EnterUIFormsAndHideOther(BaseUIForm* form) {
  // The others are hidden before the form enters the map, so a form shown for the first time is
  // not hidden by its own entry.
  for (BaseUIForm* f : _StaCurrentUIForms) f->TempHiding();
  for (auto& [key, f] : _DicCurrentShowUIForms) f->TempHiding();
  _DicCurrentShowUIForms[Key(*form)] = form;
  form->Display();
}

void XUIModule::CloseUIForms(std::string_view key) {
  if (key.empty()) return;
  BaseUIForm* form = GetUIForm(key);
  if (!form) return;
  switch (form->CurrentUIType().UIForms_ShowMode) {
    case UIFormShowMode::HideOther: ExitUIFormsAndDisplayOther(key); break;
    case UIFormShowMode::ReverseChange: PopUIForms(); break;
    case UIFormShowMode::Normal: ExitUIForms(key); break;
  }
}

void XUIModule::ExitUIForms(std::string_view key) {
  // Looked up only: a Normal form stays shown on this path.
  (void)_DicCurrentShowUIForms.find(std::string(key));
}

void XUIModule::PopUIForms() {
  if (_StaCurrentUIForms.empty()) return;
  BaseUIForm* top = _StaCurrentUIForms.back();
  // The top leaves the stack before the next one is redisplayed: with A, B on it, B is hidden and
  // A comes back.
  _StaCurrentUIForms.pop_back();
  HideForm(top);
  if (!_StaCurrentUIForms.empty()) _StaCurrentUIForms.back()->Redisplay();
}

void XUIModule::ExitUIFormsAndDisplayOther(std::string_view key) {
  auto it = _DicCurrentShowUIForms.find(std::string(key));
  if (it != _DicCurrentShowUIForms.end()) {
    HideForm(it->second);
    // The entry must be gone before the loops below, or the form just hidden would be redisplayed
    // with the others.
    _DicCurrentShowUIForms.erase(it);
  }
  for (BaseUIForm* f : _StaCurrentUIForms) f->Redisplay();
  for (auto& [k, f] : _DicCurrentShowUIForms) f->Redisplay();
}

void XUIModule::ClearStackArray() { _StaCurrentUIForms.clear(); }

void XUIModule::CloseAllUI() {
  std::vector<std::string> keys;
  for (auto& [key, f] : _DicCurrentShowUIForms) keys.push_back(key);
  for (const std::string& key : keys) ExitUIForms(key);
}

void XUIModule::HideForm(BaseUIForm* form) {
  if (!form) return;
  // Without a cache layer the object stays under its present parent, but Hiding still runs.
  if (engine::GameObject* o = form->transform())
    if (engine::GameObject* cache = _TraCacheLayer.Get()) o->SetParent(cache, false);
  form->Hiding();
}

void XUIModule::TempHideForm(BaseUIForm* form) {
  if (form) form->TempHiding();
}

void XUIModule::InitLayer(float layer) {
  for (int i = 1; i <= 6; ++i)
    if (engine::GameObject* o = _TraLayerList[i].Get()) o->SetLocalScale({layer, 1, 1});
  if (engine::GameObject* e = _TraEffectLayer.Get()) e->SetLocalScale({layer, 1, 1});
}

bool XUIModule::isCurShowUIByName(std::string_view key) const {
  const BaseUIForm* form = GetUIForm(key);
  return form && form->isActive();
}

BaseUIForm* XUIModule::GetUIForm(std::string_view key) const {
  auto it = _DicAllUIForms.find(std::string(key));
  return it == _DicAllUIForms.end() ? nullptr : it->second.get();
}

BaseUIForm* XUIModule::RegisterUIForm(std::string_view key, std::shared_ptr<BaseUIForm> form) {
  if (key.empty() || !form) return GetUIForm(key);
  // An existing key keeps its form, and the new instance is released on return. No method erases
  // from this map, so the plain pointers in the stack and the shown map stay valid as long as the
  // module lives.
  auto [it, added] = _DicAllUIForms.try_emplace(std::string(key), std::move(form));
  return it->second.get();
}

void XUIModule::ClearAllUI() {
  for (auto& [key, form] : _DicAllUIForms)
    if (engine::GameObject* o = form->transform()) engine::GameObject::Destroy(o);
}

}  // namespace avg
