/*
 * Gates the in-game menu on the restriction flag in the global game data, then hands the opening
 * to the form facade. Both are looked up on each call, so nothing is cached here.
 */
#include "src/screens/menu/GameUIMenuSystem.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/screens/menu/UIMenu.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/ui/UIComponent.h"

namespace avg {

bool GameUIMenuSystem::OpenUIMenu() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  const GameGlobalData* global = data ? data->GameGlobalData() : nullptr;
  // Missing game data counts as unrestricted, so the menu can still open without it.
  if (global && global->IsRestrictMenu) {
    Log::Debug("[GameUIMenuSystem] Menus are restricted: the menu stays shut");
    return false;
  }
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[GameUIMenuSystem] No form facade to show the menu");
    return false;
  }
  ui->ShowUIForms<UIMenu>();
  return true;
}

}  // namespace avg
