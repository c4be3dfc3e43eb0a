#include "src/ui/XUIModule.h"

#include "engine/core/GameObject.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/OmbraHelper.h"
#include "src/ui/UIFormType.h"

namespace avg {

namespace {

std::unique_ptr<XUIModule>& TheModule() {
  static std::unique_ptr<XUIModule> module;
  return module;
}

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
  if (!canvas) return;
  _TraCacheLayer = canvas->FindChild("Cache");
  _TraEffectLayer = canvas->FindChild("Effect");
  for (int i = 1; i <= 6; ++i) {
    engine::GameObject* layer =
        OmbraHelper::FindAndCreateTheChildNode(canvas, UIFormTypeName(static_cast<UIFormType>(i)));
    layer->SetSiblingIndex(i + 1);
    _TraLayerList[i] = layer;
  }
}

void XUIModule::LoadUICallback(BaseUIForm*) {}

BaseUIForm* XUIModule::GetUIForm(std::string_view key) const {
  auto it = _DicAllUIForms.find(std::string(key));
  return it == _DicAllUIForms.end() ? nullptr : it->second.get();
}

BaseUIForm* XUIModule::RegisterUIForm(std::string_view key, std::shared_ptr<BaseUIForm> form) {
  if (key.empty() || !form) return GetUIForm(key);
  auto [it, added] = _DicAllUIForms.try_emplace(std::string(key), std::move(form));
  return it->second.get();
}

void XUIModule::ClearAllUI() {
  for (auto& [key, form] : _DicAllUIForms)
    if (engine::GameObject* o = form->transform()) engine::GameObject::Destroy(o);
}

}  // namespace avg
