/*
 * Shows the title form on awakening, without a view record.
 */
#include "src/screens/title/StartGame.h"

#include "src/screens/title/UIMain.h"
#include "src/ui/XUIModule.h"

namespace avg {

void StartGame::Awake() { XUIModule::Instance()->ShowUIForms<UIMain>(); }

}  // namespace avg
