#pragma once
// The single registry of the running game, on the main scene's root object.
// At creation it collects every manager (scene components from the child
// "GameComponents", frame modules through the module frame), creates the
// data-table store, registers the start-up preload, sets the frame rate and
// starts the publisher SDK. Everything else reaches the managers through the
// static getters, which are valid from the end of the creation on. Each
// getter gives null while there is no registry (before the main scene, after
// it, or once the registry's object is destroyed): the instance is set by
// Awake and cleared by OnDestroy.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/core/GameFrameEntry.h"

namespace avg {

class UIComponent;
class DB_Manager;
class GameFrame;
class GameSystemManager;
class AVGModule;
class ProcessComponent;
class ObjectPoolComponent;
class BackCanvasComponent;
class SoundManager;
class EffectComponent;
class GameDataSystem;
class RoleManager;
class CutInManager;
class CameraManager;
class GameSaveDataCommandManager;
class GameScriptNodeDataManager;
class GameLoadSaveManager;
class GameMovie;
class SDKManager;

class GameEntry : public engine::Component {
 public:
  static GameEntry* GEInstance() { return instance; }  // null while no registry lives
  static ::avg::UIComponent* UI() { return instance ? instance->m_uiComponent.Get() : nullptr; }
  static ::avg::DB_Manager* DBManager() { return instance ? instance->m_dbManager.get() : nullptr; }
  static ::avg::GameFrame* Frame() { return instance ? instance->m_gameFrame.Get() : nullptr; }
  static ::avg::GameSystemManager* GameSystem() { return instance ? instance->m_gameSystemManager.Get() : nullptr; }
  static ::avg::AVGModule* AVGModule() { return instance ? instance->m_avgModule.Get() : nullptr; }
  static ::avg::ProcessComponent* Process() { return instance ? instance->m_processManager.Get() : nullptr; }
  static ::avg::ObjectPoolComponent* ObjectPool() { return instance ? instance->m_objectPoolComponent.Get() : nullptr; }
  static ::avg::BackCanvasComponent* BackCanvas() { return instance ? instance->m_backCanvasComponent.Get() : nullptr; }
  static ::avg::SoundManager* SoundManager() { return instance ? instance->m_soundManagerComonoent.Get() : nullptr; }
  static ::avg::EffectComponent* EffectComponent() { return instance ? instance->m_effectComponent.Get() : nullptr; }
  static ::avg::GameDataSystem* GameDataManager() { return instance ? instance->m_GameDataManager.Get() : nullptr; }
  static ::avg::RoleManager* RoleManager() { return instance ? instance->m_RoleManager.Get() : nullptr; }
  static ::avg::CutInManager* CutInManager() { return instance ? instance->m_CutInManager.Get() : nullptr; }
  static ::avg::CameraManager* CameraManager() { return instance ? instance->m_CamMgr.Get() : nullptr; }
  static ::avg::GameSaveDataCommandManager* GameCommandDataMgr() { return instance ? instance->m_GameCommandDataMgr.Get() : nullptr; }
  static ::avg::GameScriptNodeDataManager* GameScriptNodeDataMgr() { return instance ? instance->m_GameScriptNodeDataMgr.Get() : nullptr; }
  static ::avg::GameLoadSaveManager* LoadSaveMgr() { return instance ? instance->m_LoadSaveMgr.Get() : nullptr; }
  static ::avg::GameMovie* GameMovieMgr() { return instance ? instance->m_GameMovie.Get() : nullptr; }
  static ::avg::SDKManager* SDKManager() { return instance ? instance->m_SDKManager.Get() : nullptr; }

  GameEntry();
  ~GameEntry() override;

  // The second start-up phase, once the start-up preload has run.
  void InitData();
  // Registers the start-up preload: 24 tables, the sound banks, seven bundles.
  void PreLoad();
  // bAll: stops the frame and disposes every module; otherwise the frame's memory hook.
  void Release(bool bAll);
  // Frees what nothing references, then resets the pause state after 0.5 s.
  engine::Routine UnloadAssets();
  // Keeps the last log line and trace with colour mark-up; errors and
  // warnings also go to the debug console.
  void HandleLog(const std::string& logString, const std::string& stackTrace, int type);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  float tempTime = 0;
  bool isPause = false;
  std::string output;
  std::string stack;

 private:
  static inline GameEntry* instance = nullptr;

  engine::Ref<::avg::UIComponent> m_uiComponent;
  std::unique_ptr<::avg::DB_Manager> m_dbManager;
  engine::Ref<::avg::GameFrame> m_gameFrame;
  ModuleRef<::avg::GameSystemManager> m_gameSystemManager;  // modules are owned by the module frame
  ModuleRef<::avg::AVGModule> m_avgModule;
  engine::Ref<::avg::ProcessComponent> m_processManager;
  engine::Ref<::avg::ObjectPoolComponent> m_objectPoolComponent;
  engine::Ref<::avg::BackCanvasComponent> m_backCanvasComponent;
  engine::Ref<::avg::SoundManager> m_soundManagerComonoent;
  engine::Ref<::avg::EffectComponent> m_effectComponent;
  ModuleRef<::avg::GameDataSystem> m_GameDataManager;
  ModuleRef<::avg::RoleManager> m_RoleManager;
  ModuleRef<::avg::CutInManager> m_CutInManager;
  ModuleRef<::avg::CameraManager> m_CamMgr;
  ModuleRef<::avg::GameSaveDataCommandManager> m_GameCommandDataMgr;
  ModuleRef<::avg::GameScriptNodeDataManager> m_GameScriptNodeDataMgr;
  ModuleRef<::avg::GameLoadSaveManager> m_LoadSaveMgr;
  engine::Ref<::avg::GameMovie> m_GameMovie;
  ModuleRef<::avg::SDKManager> m_SDKManager;
};

}  // namespace avg
