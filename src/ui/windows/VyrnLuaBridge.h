#pragma once
// The window-module bridge of Lua windows: every window gets a
// LuaUIController; templates load from "ui/{name}".
#include "src/ui/windows/UIModule.h"

namespace avg {

class VyrnLuaBridge : public IUIBridge {
 public:
  void InitBridge() override { VyrnBridge::EnsureEventSystem(); }
  UIController* CreateUIController(engine::GameObject& uiObj, std::string_view uiTemplateName) override;
  void UIObjectFilter(UIController*, engine::GameObject*) override {}
  engine::Routine LoadUIAsset(std::shared_ptr<UILoadState> loadState, std::shared_ptr<UILoadRequest> request) override {
    return VyrnBridge::LoadTemplate(std::move(loadState), std::move(request));
  }
};

}  // namespace avg
