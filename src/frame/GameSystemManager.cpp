/*
 * Builds the game's systems in two waves, owns them and keeps the registry in step with their
 * lifetimes. The constructor makes the first wave and registers it in one sweep at its end;
 * InitData makes the second, registering one at a time, and relies on the first being there. Where
 * a lower system needs a higher one, the manager joins them with a callback. Update may run
 * between the two waves, and the destructor clears the registry before the members go.
 */
#include "src/frame/GameSystemManager.h"

#include "src/assets/preload/ABLoadingSystem.h"
#include "src/assets/preload/GamePreloadAsyncSystem.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/preload/ScriptAssetBundleLoadingSystem.h"
#include "src/core/GameRegistry.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/extras/appreciate/AppreciateCGSelectRoleSystem.h"
#include "src/extras/appreciate/AppreciateMovieSystem.h"
#include "src/extras/appreciate/AppreciateMusicSystem.h"
#include "src/extras/dictionary/DictionarySystem.h"
#include "src/extras/dictionary/UICidianDetail.h"
#include "src/extras/feeling/FeelingSelkSelectRoleSystem.h"
#include "src/extras/feeling/FeelingSystem.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/extras/selectrole/SelectRoleSystem.h"
#include "src/frame/GameEntry.h"
#include "src/frame/processes/ProcessTransferSystem.h"
#include "src/screens/logo/GameLogoSystem.h"
#include "src/screens/menu/GameQuickMenuSystem.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/menu/GameUIMenuSystem.h"
#include "src/screens/title/MainViewSystem.h"
#include "src/screens/menu/MenuSystem.h"
#include "src/screens/saveload/SaveLoadItemPoolSystem.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/screens/loading/UIPreloadingSystem.h"
#include "src/screens/UIReturnSystem.h"
#include "src/sound/SoundManager.h"
#include "src/stage/pictures/BGPoolSystem.h"
#include "src/stage/camera/CameraBatchHooks.h"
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
#include "src/story/nameinput/NameInputSystem.h"
#include "src/story/talk/NovelSystem.h"
#include "src/story/runner/ScriptWaitSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/TextManager.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

template <typename T>
void GameSystemManager::Create(std::unique_ptr<T>& system) {
  std::unique_ptr<T> made = std::make_unique<T>();
  // The registry gets the raw address, which stays the same when ownership moves to the member on
  // the next line.
  GameRegistry::Register(made.get());
  // Assigning destroys whatever system the member held before.
  system = std::move(made);
}

// The members have different types, so f must be generic. A new system has to be listed here as
// well: otherwise one of the first wave is never registered, and one of the second stays in the
// registry after it is destroyed.
template <typename F>
void GameSystemManager::ForEachSystem(F&& f) {
  f(m_mainViewSystem);
  f(m_fademaskPoolSystem);
  f(m_slidemaskPoolSystem);
  f(m_rolePoolSystem);
  f(m_cutinPoolSystem);
  f(m_bgPoolSystem);
  f(m_effectSystem);
  f(m_ProcessTransfer);
  f(m_flagsystem);
  f(m_historySystem);
  f(m_selectRoleSystem);
  f(m_DictionarySystem);
  f(m_TextTypeSystem);
  f(m_TalkSystem);
  f(m_NovelSystem);
  f(m_SaveLoadSystem);
  f(m_saveLoadItemPoolSystem);
  f(m_MarchingSystem);
  f(m_AppreciateMusicSystem);
  f(m_AppreciateMovieSystem);
  f(m_AppreciateCGSystem);
  f(m_AppreciateCGSelectRoleSystem);
  f(m_ABLoadingSystem);
  f(m_UIPreloadingSystem);
  f(m_AVGSpeedModeSystem);
  f(m_MenuSetSystem);
  f(m_FeelingSystem);
  f(m_GameMaskSystem);
  f(m_GameSettingSystem);
  f(m_GameQuickMenuSystem);
  f(m_CameraTimeSystem);
  f(m_ShakeSystem);
  f(m_batchSystem);
  f(m_gameLogoSystem);
  f(m_gamePreloadSystem);
  f(m_gamePreloadAsyncSystem);
  f(m_scriptABLoadingSystem);
  f(m_gameUIMenuSystem);
  f(m_gameCommonTextSystem);
  f(m_scriptWaitSystem);
  f(m_uiReturnSystem);
  f(m_menuSystem);
  f(m_FeelingSelkSelectRoleSystem);
  f(m_nameInputSystem);
}

// Nothing made here is registered until the sweep at the end, so a system's constructor cannot
// find its siblings by lookup. The callbacks set here do their lookups when they are called, not
// now.
GameSystemManager::GameSystemManager() {
  m_mainViewSystem = std::make_unique<::avg::MainViewSystem>();
  m_fademaskPoolSystem = std::make_unique<::avg::FadeMaskPoolSystem>();
  m_slidemaskPoolSystem = std::make_unique<::avg::SlideMaskPoolSystem>();
  m_rolePoolSystem = std::make_unique<::avg::RolePoolSystem>();
  m_cutinPoolSystem = std::make_unique<::avg::CutInPoolSystem>();
  m_bgPoolSystem = std::make_unique<::avg::BGPoolSystem>();
  m_saveLoadItemPoolSystem = std::make_unique<::avg::SaveLoadItemPoolSystem>();
  m_effectSystem = std::make_unique<::avg::EffectSystem>();
  m_ProcessTransfer = std::make_unique<::avg::ProcessTransferSystem>();
  m_historySystem = std::make_unique<::avg::GameHistorySystem>();
  m_selectRoleSystem = std::make_unique<::avg::SelectRoleSystem>();
  m_DictionarySystem = std::make_unique<::avg::DictionarySystem>();
  m_TextTypeSystem = std::make_unique<::avg::TextManager>();
  m_ABLoadingSystem = std::make_unique<::avg::ABLoadingSystem>();
  // Looked up when the bundles go: the sound front end lives beside this manager.
  m_ABLoadingSystem->UnloadScriptVoice = [] {
    if (::avg::SoundManager* sound = GameEntry::SoundManager()) sound->UnLoadScriptVoice();
  };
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
  m_nameInputSystem = std::make_unique<::avg::NameInputSystem>();
  // The chapter screen sits above the name input: a name confirmed for a
  // chapter is handed up from here.
  m_nameInputSystem->OnChapterName = [](const std::string& name) {
    // The chapter system belongs to the second wave, so it is looked up when a name is confirmed;
    // before InitData the name would be dropped.
    if (::avg::MarchingSystem* chapters = GameRegistry::Get<::avg::MarchingSystem>()) chapters->SetInputName(name);
  };
  ForEachSystem([](auto& system) {
    // Members of the second wave are still empty here and are skipped; Create registers them
    // later.
    if (system) GameRegistry::Register(system.get());
  });
}

GameSystemManager::~GameSystemManager() {
  // Runs before the members are destroyed, so no lookup can reach a system that is on its way out.
  // If InitData never ran, the members of the second wave are null here.
  ForEachSystem([](auto& system) { GameRegistry::Unregister(system.get()); });
}

// Meant to run once: another call would make the second wave anew and destroy the systems that
// others may still point to.
void GameSystemManager::InitData() {
  m_effectSystem->InitData();
  // The glossary is prepared before the talk system below gets a lookup into it.
  m_DictionarySystem->InitGroupDicResoutceDic();
  Create(m_TalkSystem);
  // The talk system sits below the glossary: it is handed the highlight map
  // and the pop-up form from here.
  m_TalkSystem->DictionaryLookup = [glossary = m_DictionarySystem.get()](std::string_view key) {
    const HighLightTextData entry = glossary->GetDicIdByScriptName(key);
    // A DicID of 0 counts as no entry, so it becomes nullopt, while an entry with DicID 7, say, is
    // passed on whole.
    return entry.DicID == 0 ? std::nullopt : std::optional<HighLightTextData>(entry);
  };
  m_TalkSystem->ShowDictionaryPopup = [](const UIDictionaryPopupDetailViewModel& page) {
    if (UIComponent* ui = GameEntry::UI()) ui->ShowUIForms<UICidianDetail>(page);
  };
  Create(m_NovelSystem);
  Create(m_SaveLoadSystem);
  // Create only constructs and registers, so the system's own set-up needs this separate call.
  m_SaveLoadSystem->InitData();
  Create(m_MarchingSystem);
  Create(m_AppreciateMusicSystem);
  Create(m_AppreciateMovieSystem);
  Create(m_AppreciateCGSystem);
  Create(m_AppreciateCGSelectRoleSystem);
  Create(m_AVGSpeedModeSystem);
  Create(m_MenuSetSystem);
  Create(m_FeelingSystem);
  Create(m_GameMaskSystem);
  Create(m_GameSettingSystem);
  Create(m_GameQuickMenuSystem);
  Create(m_CameraTimeSystem);
  Create(m_ShakeSystem);
  // The callback captures the shake system's address, so it can be set only once that system is
  // made. Making the shake system again would mean setting this again too.
  m_AVGSpeedModeSystem->StopShakeHandle = [shake = m_ShakeSystem.get()] { shake->StopShake(); };
  Create(m_batchSystem);
  // The hooks are put on the batch system object itself, so it must exist first.
  InstallCameraBatchHooks(*m_batchSystem);
  // Set up before the game data is given the callback that reads from these texts.
  m_gameCommonTextSystem->Init();
  // The game data sits below the common texts, so it is handed the default
  // protagonist name from here.
  if (GameDataSystem* data = GameEntry::GameDataManager())
    data->protagonistDefaultName = [texts = m_gameCommonTextSystem.get()] {
      // The text is fetched on each call, not stored when the callback is set.
      return texts->GetCommonText(ENUM_COMMON_TEXTTYPE::ProtagonistDefaultName);
    };
  Create(m_FeelingSelkSelectRoleSystem);
}

// The null tests let this run before InitData: bundle loading, both preload systems and the script
// wait tick from the start, so the start-up preload can advance, while speed mode, shake, quick
// menu and talk join with the second wave. Speed mode comes before shake, so a shake it stops is
// stopped before that frame's shake step. The second time value is not used.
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
