#include "src/screens/UIReturnSystem.h"

#include <map>
#include <string>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/title/MainViewSystem.h"
#include "src/screens/menu/MenuSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/ENUM_SPEEDMODE.h"
#include "src/story/movie/GameMovie.h"
#include "src/ui/UICommon.h"
#include "src/ui/UIComponent.h"

namespace avg {
namespace {

using Action = UIReturnSystem::Action;

// The forms whose back key is not a plain unload: the 26 keys of the
// return table, and the choice form, which goes with the talk window.
const std::map<std::string, Action, std::less<>>& Table() {
  static const std::map<std::string, Action, std::less<>> table = {
      {"uiselectrole", Action::NotBuilt},
      {"uinameinput", Action::NotBuilt},
      {"uimain", Action::AskQuit},
      {"uilogo", Action::Nothing},
      {"uiloading", Action::Nothing},
      {"uipreload_fenk", Action::Nothing},
      {"uipreload_garv", Action::Nothing},
      {"uipreload_wov", Action::Nothing},
      {"uipreload_qirn", Action::Nothing},
      {"uipreload_cuve", Action::Nothing},
      {"uipreload_zub", Action::Nothing},
      {"uipreload_vyx", Action::Nothing},
      {"uipreload_wesp", Action::Nothing},
      {"uipreload_jom", Action::Nothing},
      {"uipreload_qox", Action::Nothing},
      {"uipreload_lusk", Action::Nothing},
      {"uipreload_tolv", Action::Nothing},
      {"uisetting", Action::SaveSettings},
      {"uiappreciatemusic", Action::NotBuilt},
      {"uiappreciatecg", Action::NotBuilt},
      {"uispeedmode", Action::NormalModeThenReturnQuestion},
      {"uitalk", Action::LeaveModeThenReturnQuestion},
      // Unloading the choice form would leave the story waiting for an
      // answer that can no longer be given; it acts as the talk window does.
      {"uimenuset", Action::LeaveModeThenReturnQuestion},
      {"uinovel", Action::Nothing},
      {"uimarchingmurv", Action::Nothing},
      {"uimarchingselk", Action::NotBuilt},
      {"uicommon", Action::AnswerNo},
  };
  return table;
}

void AskReturnToTitle() {
  if (MenuSystem* menu = GameRegistry::Get<MenuSystem>()) menu->CloseUIMenu();
  else Log::Error("[UIReturnSystem] No menu system: the return-to-title question cannot open");
}

}  // namespace

UIReturnSystem::Action UIReturnSystem::ActionOf(std::string_view key) {
  auto it = Table().find(key);
  return it == Table().end() ? Action::ForceUnload : it->second;
}

void UIReturnSystem::Return() {
  GameMovie* movie = GameRegistry::Get<GameMovie>();
  if (movie && movie->IsPlay()) return;
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  GameGlobalData* globals = data ? data->GameGlobalData() : nullptr;
  if (!globals || globals->IsFreezeUI) return;
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) return;
  const std::string key = ui->GetCurUIFormNamesBySta();
  if (key.empty()) return;
  AVGSpeedModeSystem* modes = GameRegistry::Get<AVGSpeedModeSystem>();
  switch (ActionOf(key)) {
    case Action::Nothing:
      return;
    case Action::NotBuilt:
      Log::Info("[UIReturnSystem] The back key on \"{0}\" is left to its screen, which is not available yet", key);
      return;
    case Action::AskQuit:
      if (MainViewSystem* title = GameRegistry::Get<MainViewSystem>()) title->ReturnUIMain();
      return;
    case Action::SaveSettings:
      if (GameSettingSystem* settings = GameRegistry::Get<GameSettingSystem>()) settings->SaveSettingData();
      return;
    case Action::NormalModeThenReturnQuestion:
      if (modes) modes->ChangeNormalMode(false);
      AskReturnToTitle();
      return;
    case Action::LeaveModeThenReturnQuestion:
      if (modes && modes->CurSpeedMode() != ENUM_SPEEDMODE::Normal) modes->ChangeNormalMode(false);
      AskReturnToTitle();
      return;
    case Action::AnswerNo:
      // The dialog closes first; its waiting handler then receives no.
      UICommon::Answer(false);
      return;
    case Action::ForceUnload:
      ui->ForceUnloadUI(key);
      return;
  }
}

}  // namespace avg
