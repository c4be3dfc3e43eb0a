/*
 * Keeps each system in its own unique_ptr and lends it out as a raw pointer that the caller must
 * not delete or keep beyond the manager's life. The order of use is constructor, InitData, then
 * destructor, with Update allowed from the constructor on. A system has a forward declaration, a
 * getter and a member here, and an entry in ForEachSystem in the source file; these have to be
 * changed together.
 */
#pragma once
// The frame module (priority 20) that creates and owns the game's systems:
// 23 with the manager while the main scene comes to life, 18 more in
// InitData once the data tables are loaded. Each frame it ticks eight of
// them in a fixed order. The getters give null before a system's wave.
//
// Every system is in the game's registry while it lives (the first wave
// once the manager is made, each later one as it is made), so the rest of
// the game reaches it as GameRegistry::Get<TalkSystem>(); the manager takes
// them off as it goes.
#include <memory>

#include "src/core/GameModule.h"

namespace avg {

// Declarations are enough for the pointers and unique_ptr members below, and keep the system
// headers out of this one. Code that calls into a system must include that system's own header.
class MainViewSystem;
class FadeMaskPoolSystem;
class SlideMaskPoolSystem;
class RolePoolSystem;
class CutInPoolSystem;
class BGPoolSystem;
class EffectSystem;
class ProcessTransferSystem;
class GameFlagSystem;
class GameHistorySystem;
class SelectRoleSystem;
class DictionarySystem;
class TextManager;
class TalkSystem;
class NovelSystem;
class SaveLoadSystem;
class SaveLoadItemPoolSystem;
class MarchingSystem;
class NameInputSystem;
class AppreciateMusicSystem;
class AppreciateMovieSystem;
class AppreciateCGMurvSystem;
class AppreciateCGSelectRoleSystem;
class ABLoadingSystem;
class UIPreloadingSystem;
class AVGSpeedModeSystem;
class MenuSetSystem;
class FeelingSystem;
class GameMaskSystem;
class GameSettingSystem;
class GameQuickMenuSystem;
class CameraTimeSystem;
class ShakeSystem;
class BatchSystem;
class GameLogoSystem;
class GamePreloadSystem;
class GamePreloadAsyncSystem;
class ScriptAssetBundleLoadingSystem;
class GameUIMenuSystem;
class GameCommonTextSystem;
class ScriptWaitSystem;
class UIReturnSystem;
class MenuSystem;
class FeelingSelkSelectRoleSystem;

// Many getters have the same name as the class they return, so inside this class the plain name
// means the function. That is why the types are written with ::avg:: here, and a new getter of
// this kind needs the same.
class GameSystemManager : public GameModule {
 public:
  // Constructor and destructor are defined in the source file, where the system types are
  // complete; a unique_ptr cannot delete a type that is only declared.
  GameSystemManager();
  ~GameSystemManager() override;

  int Priority() const override { return 20; }
  // Empty because disposal releases nothing here: the systems stay alive and registered until the
  // manager itself is destroyed.
  void OnDispose() override {}
  // Can be called before InitData; systems that are not made yet are skipped. Only delayTime is
  // passed on.
  void Update(float delayTime, float realDelayTime) override;
  // The second wave.
  void InitData();

  ::avg::MainViewSystem* MainViewSystem() const { return m_mainViewSystem.get(); }
  ::avg::FadeMaskPoolSystem* FadeMaskPoolSystem() const { return m_fademaskPoolSystem.get(); }
  ::avg::SlideMaskPoolSystem* SlideMaskPoolSystem() const { return m_slidemaskPoolSystem.get(); }
  ::avg::RolePoolSystem* RolePoolSystem() const { return m_rolePoolSystem.get(); }
  ::avg::CutInPoolSystem* CutInPoolSystem() const { return m_cutinPoolSystem.get(); }
  ::avg::BGPoolSystem* BGPoolSystem() const { return m_bgPoolSystem.get(); }
  ::avg::EffectSystem* EffectSystem() const { return m_effectSystem.get(); }
  ::avg::ProcessTransferSystem* ProcessTransfer() const { return m_ProcessTransfer.get(); }
  ::avg::GameFlagSystem* FlagSystem() const { return m_flagsystem.get(); }
  ::avg::GameHistorySystem* HistorySystem() const { return m_historySystem.get(); }
  ::avg::SelectRoleSystem* SelectRoleSystem() const { return m_selectRoleSystem.get(); }
  ::avg::DictionarySystem* DictionarySystem() const { return m_DictionarySystem.get(); }
  ::avg::TextManager* TextTypeSystem() const { return m_TextTypeSystem.get(); }
  ::avg::TalkSystem* TalkSystem() const { return m_TalkSystem.get(); }
  ::avg::NovelSystem* NovelSystem() const { return m_NovelSystem.get(); }
  ::avg::SaveLoadSystem* UISaveLoadSystem() const { return m_SaveLoadSystem.get(); }
  ::avg::SaveLoadItemPoolSystem* SaveLoadItemPoolSystem() const { return m_saveLoadItemPoolSystem.get(); }
  ::avg::MarchingSystem* MarchingSystem() const { return m_MarchingSystem.get(); }
  ::avg::AppreciateMusicSystem* AppreciateMusicSystem() const { return m_AppreciateMusicSystem.get(); }
  ::avg::AppreciateMovieSystem* AppreciateMovieSystem() const { return m_AppreciateMovieSystem.get(); }
  ::avg::AppreciateCGMurvSystem* AppreciateCGSystem() const { return m_AppreciateCGSystem.get(); }
  ::avg::AppreciateCGSelectRoleSystem* AppreciateCGSelectRoleSystem() const { return m_AppreciateCGSelectRoleSystem.get(); }
  ::avg::ABLoadingSystem* ABLoadingSystem() const { return m_ABLoadingSystem.get(); }
  ::avg::UIPreloadingSystem* UIPreloadingSystem() const { return m_UIPreloadingSystem.get(); }
  ::avg::AVGSpeedModeSystem* AVGSpeedModeSystem() const { return m_AVGSpeedModeSystem.get(); }
  ::avg::MenuSetSystem* MenuSetSystem() const { return m_MenuSetSystem.get(); }
  ::avg::FeelingSystem* FeelingSystem() const { return m_FeelingSystem.get(); }
  ::avg::GameMaskSystem* GameMaskSystem() const { return m_GameMaskSystem.get(); }
  ::avg::GameSettingSystem* GameSettingSystem() const { return m_GameSettingSystem.get(); }
  ::avg::GameQuickMenuSystem* GameQuickMenuSystem() const { return m_GameQuickMenuSystem.get(); }
  ::avg::CameraTimeSystem* CameraTimeSystem() const { return m_CameraTimeSystem.get(); }
  ::avg::ShakeSystem* ShakeSystem() const { return m_ShakeSystem.get(); }
  ::avg::BatchSystem* BatchSystem() const { return m_batchSystem.get(); }
  ::avg::GameLogoSystem* GameLogoSystem() const { return m_gameLogoSystem.get(); }
  ::avg::GamePreloadSystem* GamePreloadSystem() const { return m_gamePreloadSystem.get(); }
  ::avg::GamePreloadAsyncSystem* GamePreloadAsyncSystem() const { return m_gamePreloadAsyncSystem.get(); }
  ::avg::ScriptAssetBundleLoadingSystem* ScriptABLoadingSystem() const { return m_scriptABLoadingSystem.get(); }
  ::avg::GameUIMenuSystem* GameUIMenuSystem() const { return m_gameUIMenuSystem.get(); }
  ::avg::GameCommonTextSystem* GameCommonTextSystem() const { return m_gameCommonTextSystem.get(); }
  ::avg::ScriptWaitSystem* ScriptWaitSystem() const { return m_scriptWaitSystem.get(); }
  ::avg::UIReturnSystem* UIReturnSystem() const { return m_uiReturnSystem.get(); }
  ::avg::MenuSystem* MenuSystem() const { return m_menuSystem.get(); }
  ::avg::FeelingSelkSelectRoleSystem* FeelingSelkSelectRoleSystem() const { return m_FeelingSelkSelectRoleSystem.get(); }
  ::avg::NameInputSystem* NameInputSystem() const { return m_nameInputSystem.get(); }

 private:
  // Makes a system of the second wave into `system`, registering it first
  // so it is found as soon as it is the manager's.
  template <typename T>
  void Create(std::unique_ptr<T>& system);
  // f(member) for every system member.
  template <typename F>
  void ForEachSystem(F&& f);

  // Members are destroyed in reverse order of declaration, from m_nameInputSystem up to this one.
  // While a system is being destroyed, those declared above it still exist and those below it are
  // gone, so moving a line can matter where one system holds a pointer to another.
  std::unique_ptr<::avg::MainViewSystem> m_mainViewSystem;
  std::unique_ptr<::avg::FadeMaskPoolSystem> m_fademaskPoolSystem;
  std::unique_ptr<::avg::SlideMaskPoolSystem> m_slidemaskPoolSystem;
  std::unique_ptr<::avg::RolePoolSystem> m_rolePoolSystem;
  std::unique_ptr<::avg::CutInPoolSystem> m_cutinPoolSystem;
  std::unique_ptr<::avg::BGPoolSystem> m_bgPoolSystem;
  // Made in the first wave, but its own InitData waits for the manager's InitData.
  std::unique_ptr<::avg::EffectSystem> m_effectSystem;
  std::unique_ptr<::avg::ProcessTransferSystem> m_ProcessTransfer;
  std::unique_ptr<::avg::GameFlagSystem> m_flagsystem;
  std::unique_ptr<::avg::GameHistorySystem> m_historySystem;
  std::unique_ptr<::avg::SelectRoleSystem> m_selectRoleSystem;
  // The talk system's glossary lookup holds a raw pointer to this system. Being declared above
  // m_TalkSystem, it is destroyed later, so the pointer stays good for as long as the talk system
  // lives.
  std::unique_ptr<::avg::DictionarySystem> m_DictionarySystem;
  // The registry knows this system by its type, TextManager, not by the name of the member or
  // getter.
  std::unique_ptr<::avg::TextManager> m_TextTypeSystem;
  // The first system made in the second wave; its glossary lookup and pop-up callbacks are set
  // right after it is made.
  std::unique_ptr<::avg::TalkSystem> m_TalkSystem;
  std::unique_ptr<::avg::NovelSystem> m_NovelSystem;
  // Belongs to the second wave, while the item pool below belongs to the first, so the pool is
  // already registered when this system is constructed and set up.
  std::unique_ptr<::avg::SaveLoadSystem> m_SaveLoadSystem;
  std::unique_ptr<::avg::SaveLoadItemPoolSystem> m_saveLoadItemPoolSystem;
  // Gets chapter names from the name input system through a registry lookup, so neither holds a
  // pointer to the other.
  std::unique_ptr<::avg::MarchingSystem> m_MarchingSystem;
  std::unique_ptr<::avg::AppreciateMusicSystem> m_AppreciateMusicSystem;
  std::unique_ptr<::avg::AppreciateMovieSystem> m_AppreciateMovieSystem;
  // The type has "Murv" in its name while the member and getter do not; a registry lookup has to
  // use the type.
  std::unique_ptr<::avg::AppreciateCGMurvSystem> m_AppreciateCGSystem;
  std::unique_ptr<::avg::AppreciateCGSelectRoleSystem> m_AppreciateCGSelectRoleSystem;
  // Ticked first in each Update. Its voice-unload callback looks up the sound manager at the time
  // of the call and does nothing if there is none.
  std::unique_ptr<::avg::ABLoadingSystem> m_ABLoadingSystem;
  std::unique_ptr<::avg::UIPreloadingSystem> m_UIPreloadingSystem;
  // Its StopShakeHandle holds a raw pointer to m_ShakeSystem, which is declared lower and so
  // destroyed earlier; the handle must not be called once the manager is being destroyed.
  std::unique_ptr<::avg::AVGSpeedModeSystem> m_AVGSpeedModeSystem;
  std::unique_ptr<::avg::MenuSetSystem> m_MenuSetSystem;
  std::unique_ptr<::avg::FeelingSystem> m_FeelingSystem;
  std::unique_ptr<::avg::GameMaskSystem> m_GameMaskSystem;
  // Null until InitData, so volume handlers offered by the sound manager before then find no
  // settings system to take them.
  std::unique_ptr<::avg::GameSettingSystem> m_GameSettingSystem;
  std::unique_ptr<::avg::GameQuickMenuSystem> m_GameQuickMenuSystem;
  std::unique_ptr<::avg::CameraTimeSystem> m_CameraTimeSystem;
  std::unique_ptr<::avg::ShakeSystem> m_ShakeSystem;
  std::unique_ptr<::avg::BatchSystem> m_batchSystem;
  std::unique_ptr<::avg::GameLogoSystem> m_gameLogoSystem;
  // Has to be in the first wave: GameEntry queues the start-up bundles in it during Awake, and
  // those are loaded before InitData makes the second wave.
  std::unique_ptr<::avg::GamePreloadSystem> m_gamePreloadSystem;
  std::unique_ptr<::avg::GamePreloadAsyncSystem> m_gamePreloadAsyncSystem;
  std::unique_ptr<::avg::ScriptAssetBundleLoadingSystem> m_scriptABLoadingSystem;
  std::unique_ptr<::avg::GameUIMenuSystem> m_gameUIMenuSystem;
  // Made in the first wave but initialised in InitData. The game data's default-name callback
  // keeps a raw pointer to it, so that callback is usable only while this system lives.
  std::unique_ptr<::avg::GameCommonTextSystem> m_gameCommonTextSystem;
  std::unique_ptr<::avg::ScriptWaitSystem> m_scriptWaitSystem;
  // In the first wave, so the back key, which GameEntry passes on through the registry, has a
  // receiver before InitData.
  std::unique_ptr<::avg::UIReturnSystem> m_uiReturnSystem;
  std::unique_ptr<::avg::MenuSystem> m_menuSystem;
  std::unique_ptr<::avg::FeelingSelkSelectRoleSystem> m_FeelingSelkSelectRoleSystem;
  // Declared last and so destroyed first, while the other systems still exist.
  std::unique_ptr<::avg::NameInputSystem> m_nameInputSystem;
};

}  // namespace avg
