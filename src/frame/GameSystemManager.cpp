#include "src/core/GameSystemManager.h"

#include "src/assets/preload/ABLoadingSystem.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/preload/ScriptAssetBundleLoadingSystem.h"
#include "src/core/GameEntry.h"
#include "src/extras/standins/AppreciateCGMurvSystem.h"
#include "src/extras/standins/AppreciateCGSelectRoleSystem.h"
#include "src/extras/standins/AppreciateMovieSystem.h"
#include "src/extras/standins/AppreciateMusicSystem.h"
#include "src/extras/standins/DictionarySystem.h"
#include "src/extras/standins/FeelingSelkSelectRoleSystem.h"
#include "src/extras/standins/FeelingSystem.h"
#include "src/extras/standins/MarchingSystem.h"
#include "src/extras/standins/SelectRoleSystem.h"
#include "src/frame/processes/ProcessTransferSystem.h"
#include "src/screens/logo/GameLogoSystem.h"
#include "src/screens/menu/GameQuickMenuSystem.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/menu/GameUIMenuSystem.h"
#include "src/screens/title/MainViewSystem.h"
#include "src/screens/menu/MenuSystem.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/screens/loading/UIPreloadingSystem.h"
#include "src/screens/UIReturnSystem.h"
#include "src/stage/pictures/BGPoolSystem.h"
#include "src/stage/camera/CameraTimeSystem.h"
#include "src/stage/cutins/CutInPoolSystem.h"
#include "src/stage/effects/EffectSystem.h"
#include "src/stage/masks/FadeMaskPoolSystem.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "src/stage/camera/ShakeSystem.h"
#include "src/stage/masks/SlideMaskPoolSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameFlagSystem.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/backlog/GameHistorySystem.h"
#include "src/story/mask/GameMaskSystem.h"
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/runner/ScriptWaitSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/TextManager.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "src/ui/GameCommonTextSystem.h"

namespace avg {

GameSystemManager::GameSystemManager() {
  m_mainViewSystem = std::make_unique<::avg::MainViewSystem>();
  m_fademaskPoolSystem = std::make_unique<::avg::FadeMaskPoolSystem>();
  m_slidemaskPoolSystem = std::make_unique<::avg::SlideMaskPoolSystem>();
  m_rolePoolSystem = std::make_unique<::avg::RolePoolSystem>();
  m_cutinPoolSystem = std::make_unique<::avg::CutInPoolSystem>();
  m_bgPoolSystem = std::make_unique<::avg::BGPoolSystem>();
  m_effectSystem = std::make_unique<::avg::EffectSystem>();
  m_ProcessTransfer = std::make_unique<::avg::ProcessTransferSystem>();
  m_historySystem = std::make_unique<::avg::GameHistorySystem>();
  m_selectRoleSystem = std::make_unique<::avg::SelectRoleSystem>();
  m_DictionarySystem = std::make_unique<::avg::DictionarySystem>();
  m_TextTypeSystem = std::make_unique<::avg::TextManager>();
  m_ABLoadingSystem = std::make_unique<::avg::ABLoadingSystem>();
  m_gameLogoSystem = std::make_unique<::avg::GameLogoSystem>();
  m_gamePreloadSystem = std::make_unique<::avg::GamePreloadSystem>();
  m_gamePreloadAsyncSystem = std::make_unique<::avg::GamePreloadAsyncSystem>();
  m_scriptABLoadingSystem = std::make_unique<::avg::ScriptAssetBundleLoadingSystem>();
  m_gameUIMenuSystem = std::make_unique<::avg::GameUIMenuSystem>();
  m_gameCommonTextSystem = std::make_unique<::avg::GameCommonTextSystem>();
  m_UIPreloadingSystem = std::make_unique<::avg::UIPreloadingSystem>();
  m_scriptWaitSystem = std::make_unique<::avg::ScriptWaitSystem>();
  m_uiReturnSystem = std::make_unique<::avg::UIReturnSystem>();
  m_menuSystem = std::make_unique<::avg::MenuSystem>();
}

GameSystemManager::~GameSystemManager() = default;

void GameSystemManager::InitData() {
  m_effectSystem->InitData();
  m_DictionarySystem->InitGroupDicResoutceDic();
  m_TalkSystem = std::make_unique<::avg::TalkSystem>();
  m_NovelSystem = std::make_unique<::avg::NovelSystem>();
  m_SaveLoadSystem = std::make_unique<::avg::SaveLoadSystem>();
  m_SaveLoadSystem->InitData();
  m_MarchingSystem = std::make_unique<::avg::MarchingSystem>();
  m_AppreciateMusicSystem = std::make_unique<::avg::AppreciateMusicSystem>();
  m_AppreciateMovieSystem = std::make_unique<::avg::AppreciateMovieSystem>();
  m_AppreciateCGSystem = std::make_unique<::avg::AppreciateCGMurvSystem>();
  m_AppreciateCGSelectRoleSystem = std::make_unique<::avg::AppreciateCGSelectRoleSystem>();
  m_AVGSpeedModeSystem = std::make_unique<::avg::AVGSpeedModeSystem>();
  m_MenuSetSystem = std::make_unique<::avg::MenuSetSystem>();
  m_FeelingSystem = std::make_unique<::avg::FeelingSystem>();
  m_GameMaskSystem = std::make_unique<::avg::GameMaskSystem>();
  m_GameSettingSystem = std::make_unique<::avg::GameSettingSystem>();
  m_GameQuickMenuSystem = std::make_unique<::avg::GameQuickMenuSystem>();
  m_CameraTimeSystem = std::make_unique<::avg::CameraTimeSystem>();
  m_ShakeSystem = std::make_unique<::avg::ShakeSystem>();
  m_AVGSpeedModeSystem->StopShakeHandle = [shake = m_ShakeSystem.get()] { shake->StopShake(); };
  m_batchSystem = std::make_unique<::avg::BatchSystem>();
  m_gameCommonTextSystem->Init();
  // The game data sits below the common texts, so it is handed the default
  // protagonist name from here.
  if (GameDataSystem* data = GameEntry::GameDataManager())
    data->protagonistDefaultName = [texts = m_gameCommonTextSystem.get()] {
      return texts->GetCommonText(ENUM_COMMON_TEXTTYPE::ProtagonistDefaultName);
    };
  m_FeelingSelkSelectRoleSystem = std::make_unique<::avg::FeelingSelkSelectRoleSystem>();
}

void GameSystemManager::Update(float delayTime, float) {
  if (m_ABLoadingSystem) m_ABLoadingSystem->UpdateLoading();
  if (m_AVGSpeedModeSystem) m_AVGSpeedModeSystem->Update();
  if (m_ShakeSystem) m_ShakeSystem->Update(delayTime);
  if (m_gamePreloadSystem) m_gamePreloadSystem->UpdatePreload();
  if (m_gamePreloadAsyncSystem) m_gamePreloadAsyncSystem->Update();
  if (m_GameQuickMenuSystem) m_GameQuickMenuSystem->Update(delayTime);
  if (m_TalkSystem) m_TalkSystem->Update(delayTime);
  if (m_scriptWaitSystem) m_scriptWaitSystem->Update(delayTime);
}

}  // namespace avg
