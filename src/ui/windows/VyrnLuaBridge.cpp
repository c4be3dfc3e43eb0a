/*
 * Adds a LuaUIController to the window object whatever the template is; the template's name is
 * used only in the assertion's message.
 */
#include "src/ui/windows/VyrnLuaBridge.h"

#include "engine/core/GameObject.h"
#include "src/core/Debuger.h"
#include "src/ui/windows/LuaUIController.h"

namespace avg {

UIController* VyrnLuaBridge::CreateUIController(engine::GameObject& uiObj, std::string_view uiTemplateName) {
  auto* controller = uiObj.AddComponent<LuaUIController>();
  Debuger::Assert(controller != nullptr, "No LuaUIController for {0}", uiTemplateName);
  return controller;
}

}  // namespace avg
