#pragma once
// The owner of the running game's registry (src/core GameRegistry), on the
// main scene's root object. At creation it opens the registry and fills it
// with every manager (scene components from the child "GameComponents",
// frame modules through the module frame), creates the data-table store,
// registers the start-up preload, sets the frame rate and starts the
// publisher SDK. The game reaches the managers through the registry; the
// static getters here are the same lookups by name. Each gives null while
// there is no registry (before the main scene, after it, or once the
// entry's object is destroyed): Awake opens the registry, OnDestroy closes
// it.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "src/core/GameRegistry.h"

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
  // Null while no registry lives.
  static GameEntry* GEInstance() { return dynamic_cast<GameEntry*>(GameRegistry::Owner()); }
  static ::avg::UIComponent* UI() { return GameRegistry::Get<::avg::UIComponent>(); }
  static ::avg::DB_Manager* DBManager() { return GameRegistry::Get<::avg::DB_Manager>(); }
  static ::avg::GameFrame* Frame() { return GameRegistry::Get<::avg::GameFrame>(); }
  static ::avg::GameSystemManager* GameSystem() { return GameRegistry::Get<::avg::GameSystemManager>(); }
  static ::avg::AVGModule* AVGModule() { return GameRegistry::Get<::avg::AVGModule>(); }
  static ::avg::ProcessComponent* Process() { return GameRegistry::Get<::avg::ProcessComponent>(); }
  static ::avg::ObjectPoolComponent* ObjectPool() { return GameRegistry::Get<::avg::ObjectPoolComponent>(); }
  static ::avg::BackCanvasComponent* BackCanvas() { return GameRegistry::Get<::avg::BackCanvasComponent>(); }
  static ::avg::SoundManager* SoundManager() { return GameRegistry::Get<::avg::SoundManager>(); }
  static ::avg::EffectComponent* EffectComponent() { return GameRegistry::Get<::avg::EffectComponent>(); }
  static ::avg::GameDataSystem* GameDataManager() { return GameRegistry::Get<::avg::GameDataSystem>(); }
  static ::avg::RoleManager* RoleManager() { return GameRegistry::Get<::avg::RoleManager>(); }
  static ::avg::CutInManager* CutInManager() { return GameRegistry::Get<::avg::CutInManager>(); }
  static ::avg::CameraManager* CameraManager() { return GameRegistry::Get<::avg::CameraManager>(); }
  static ::avg::GameSaveDataCommandManager* GameCommandDataMgr() {
    return GameRegistry::Get<::avg::GameSaveDataCommandManager>();
  }
  static ::avg::GameScriptNodeDataManager* GameScriptNodeDataMgr() {
    return GameRegistry::Get<::avg::GameScriptNodeDataManager>();
  }
  static ::avg::GameLoadSaveManager* LoadSaveMgr() { return GameRegistry::Get<::avg::GameLoadSaveManager>(); }
  static ::avg::GameMovie* GameMovieMgr() { return GameRegistry::Get<::avg::GameMovie>(); }
  static ::avg::SDKManager* SDKManager() { return GameRegistry::Get<::avg::SDKManager>(); }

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
  // The data-table store is the entry's own; the registry only points at it.
  std::unique_ptr<::avg::DB_Manager> m_dbManager;
};

}  // namespace avg
