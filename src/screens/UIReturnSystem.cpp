#include "src/screens/UIReturnSystem.h"

#include <map>
#include <string>
#include <typeinfo>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/extras/appreciate/AppreciateMusicSystem.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/extras/marching/UIMarchingSelk.h"
#include "src/extras/selectrole/SelectRoleSystem.h"
#include "src/screens/loading/UIPreloadForms.h"
#include "src/screens/loading/uiloading.h"
#include "src/screens/logo/uilogo.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/settings/UISetting.h"
#include "src/screens/title/MainViewSystem.h"
#include "src/screens/title/UIMain.h"
#include "src/screens/menu/MenuSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/ENUM_SPEEDMODE.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/story/nameinput/NameInputSystem.h"
#include "src/story/nameinput/UINameInput.h"
#include "src/story/movie/GameMovie.h"
#include "src/story/talk/UINovel.h"
#include "src/story/talk/UISpeedMode.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UICommon.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace avg {
namespace {

using Action = UIReturnSystem::Action;

// The forms whose back key is not a plain unload: the 26 keys of the
// return table, and the choice form, which goes with the talk window. The
// forms this program does not build are known here by their keys alone.
const std::map<std::string, Action, std::less<>>& Table() {
  static const std::map<std::string, Action, std::less<>> table = [] {
    std::map<std::string, Action, std::less<>> t = {
        {"uiselectrole", Action::RoleSelectionBack},
        {BaseUIForm::KeyOf(typeid(UINameInput)), Action::LeaveNameInput},
        {BaseUIForm::KeyOf(typeid(UIMain)), Action::AskQuit},
        {BaseUIForm::KeyOf(typeid(uilogo)), Action::Nothing},
        {BaseUIForm::KeyOf(typeid(uiloading)), Action::Nothing},
        {BaseUIForm::KeyOf(typeid(UISetting)), Action::SaveSettings},
        {"uiappreciatemusic", Action::CloseMusicGallery},
        {"uiappreciatecg", Action::ClosePictureGallery},
        {BaseUIForm::KeyOf(typeid(UISpeedMode)), Action::NormalModeThenReturnQuestion},
        {BaseUIForm::KeyOf(typeid(UITalk)), Action::LeaveModeThenReturnQuestion},
        // Unloading the choice form would leave the story waiting for an
        // answer that can no longer be given; it acts as the talk window does.
        {BaseUIForm::KeyOf(typeid(UIMenuSet)), Action::LeaveModeThenReturnQuestion},
        {BaseUIForm::KeyOf(typeid(UINovel)), Action::Nothing},
        {"uimarchingmurv", Action::Nothing},
        {BaseUIForm::KeyOf(typeid(UIMarchingSelk)), Action::ChapterScreenBack},
        {BaseUIForm::KeyOf(typeid(UICommon)), Action::AnswerNo},
    };
    for (const FormClass& loading : PreloadFormTypes()) t.emplace(loading.Key(), Action::Nothing);
    return t;
  }();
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
  // A form asked for is still loading (a question, a screen): the key would
  // act on the form under it, and the new one would then open over whatever
  // the key left behind, so it waits until the form is there.
  if (UIFSMManager* fsm = ui->FsmManager(); fsm && fsm->IsOpeningAForm()) return;
  const std::string key = ui->GetCurUIFormNamesBySta();
  if (key.empty()) return;
  AVGSpeedModeSystem* modes = GameRegistry::Get<AVGSpeedModeSystem>();
  switch (ActionOf(key)) {
    case Action::Nothing:
      return;
    case Action::LeaveNameInput:
      if (NameInputSystem* names = NameInputSystem::Instance()) names->ReturnMain();
      return;
    case Action::ChapterScreenBack:
      if (MarchingSystem* chapters = GameRegistry::Get<MarchingSystem>()) chapters->CloseMarchingSelkUI();
      return;
    case Action::RoleSelectionBack:
      if (SelectRoleSystem* roles = GameRegistry::Get<SelectRoleSystem>()) roles->CloseUI();
      return;
    case Action::ClosePictureGallery:
      if (AppreciateCGMurvSystem* gallery = GameRegistry::Get<AppreciateCGMurvSystem>()) gallery->CloseUI();
      return;
    case Action::CloseMusicGallery:
      if (AppreciateMusicSystem* music = GameRegistry::Get<AppreciateMusicSystem>()) music->CloseUI();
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
