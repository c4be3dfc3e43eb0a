#include "src/screens/UIReturnSystem.h"

#include <set>
#include <string>

#include "src/core/GameEntry.h"
#include "src/core/GameSystemManager.h"
#include "src/screens/MainViewSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/story/GameMovie.h"
#include "src/ui/UICommon.h"
#include "src/ui/UIComponent.h"

namespace avg {
namespace {

// Forms the back key leaves alone.
const std::set<std::string, std::less<>>& IgnoredKeys() {
  static const std::set<std::string, std::less<>> keys = {
      "uilogo",         "uiloading",      "uipreload_fenk", "uipreload_garv", "uipreload_wov", "uipreload_qirn",
      "uipreload_cuve", "uipreload_zub",  "uipreload_vyx",  "uipreload_wesp", "uipreload_jom", "uipreload_qox",
      "uipreload_lusk", "uipreload_tolv", "uinovel",        "uimarchingmurv"};
  return keys;
}

// Forms whose screens go back their own way; their screens answer the key
// once they are built, and until then the key leaves them alone rather than
// unloading them.
const std::set<std::string, std::less<>>& ScreenKeys() {
  static const std::set<std::string, std::less<>> keys = {
      "uiselectrole",   "uinameinput", "uisetting", "uiappreciatemusic",
      "uiappreciatecg", "uispeedmode", "uitalk",    "uimarchingselk"};
  return keys;
}

}  // namespace

void UIReturnSystem::Return() {
  GameMovie* movie = GameEntry::GameMovieMgr();
  if (movie && movie->IsPlay()) return;
  GameDataSystem* data = GameEntry::GameDataManager();
  GameGlobalData* globals = data ? data->GameGlobalData() : nullptr;
  if (!globals || globals->IsFreezeUI) return;
  UIComponent* ui = GameEntry::UI();
  std::string key = ui->GetCurUIFormNamesBySta();
  if (key.empty() || IgnoredKeys().contains(key) || ScreenKeys().contains(key)) return;
  if (key == "uimain") {
    // The title asks whether to quit.
    GameSystemManager* systems = GameEntry::GameSystem();
    if (MainViewSystem* title = systems ? systems->MainViewSystem() : nullptr) title->ReturnUIMain();
    return;
  }
  if (key == "uicommon") {
    // The back key on the confirm dialog answers no.
    UICommon::Answer(false);
    return;
  }
  ui->ForceUnloadUI(key);
}

}  // namespace avg
