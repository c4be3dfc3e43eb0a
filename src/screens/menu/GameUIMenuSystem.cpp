#include "src/screens/menu/GameUIMenuSystem.h"

#include "src/core/GameEntry.h"
#include "src/core/Log.h"
#include "src/screens/menu/UIMenu.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/ui/UIComponent.h"

namespace avg {

bool GameUIMenuSystem::OpenUIMenu() {
  GameDataSystem* data = GameEntry::GameDataManager();
  const GameGlobalData* global = data ? data->GameGlobalData() : nullptr;
  if (global && global->IsRestrictMenu) {
    Log::Debug("[GameUIMenuSystem] Menus are restricted: the menu stays shut");
    return false;
  }
  UIComponent* ui = GameEntry::UI();
  if (!ui) {
    Log::Error("[GameUIMenuSystem] No form facade to show the menu");
    return false;
  }
  ui->ShowUIForms<UIMenu>();
  return true;
}

}  // namespace avg
