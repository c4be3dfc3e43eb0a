#include "src/core/GameEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "src/assets/preload/AssetBundlePreLoadInfo.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/ConsoleDebug.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameSystemManager.h"
#include "src/frame/GameFrame.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/sdk/SDKCallbackListener.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/frame/sdk/SDKManager.h"
#include "src/frame/StoryWiring.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/screens/UIReturnSystem.h"
#include "src/sound/SoundManager.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/effects/EffectComponent.h"
#include "src/stage/characters/RoleManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameLoadSaveManager.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/movie/GameMovie.h"
#include "src/ui/ObjectPoolComponent.h"
#include "src/ui/UIComponent.h"

namespace avg {

GameEntry::GameEntry() = default;
GameEntry::~GameEntry() = default;

void GameEntry::Awake() {
  instance = this;
  engine::GameObject* components = Owner().FindChild("GameComponents");
  auto fromComponents = [components]<typename T>() -> T* { return components ? components->GetComponent<T>() : nullptr; };

  m_uiComponent = fromComponents.operator()<::avg::UIComponent>();
  m_gameFrame = Owner().GetComponent<GameFrame>();
  m_avgModule = GameFrameEntry::GetModule<::avg::AVGModule>();
  if (m_avgModule) WireStoryEngine(*m_avgModule.Get());
  m_processManager = fromComponents.operator()<::avg::ProcessComponent>();
  m_objectPoolComponent = fromComponents.operator()<::avg::ObjectPoolComponent>();
  m_backCanvasComponent = fromComponents.operator()<::avg::BackCanvasComponent>();
  m_soundManagerComonoent = fromComponents.operator()<::avg::SoundManager>();
  if (m_soundManagerComonoent) {
    m_soundManagerComonoent->InitSoundMgr();
    m_soundManagerComonoent->registerVolumeHandlers = [](SoundManager::VolumeHandler music,
                                                         SoundManager::VolumeHandler effect) {
      GameSystemManager* systems = GameEntry::GameSystem();
      if (::avg::GameSettingSystem* screen = systems ? systems->GameSettingSystem() : nullptr) {
        screen->SetOnChangeBGMVolValueEvent(music);
        screen->SetOnChangeEffectVolValueEvent(effect);
      }
    };
  }
  m_GameDataManager = GameFrameEntry::GetModule<GameDataSystem>();
  // Read progress is kept per story function; the story engine above the
  // data layer names the one being played.
  if (GameDataSystem* data = m_GameDataManager.Get())
    data->SetCurrentFunctionKeySource([] {
      const ::avg::AVGModule* story = ::avg::AVGModule::Current();
      return story ? story->CurrentScript() + "_" + story->CurFunctionName() : std::string("_");
    });
  m_RoleManager = GameFrameEntry::GetModule<::avg::RoleManager>();
  m_CutInManager = GameFrameEntry::GetModule<::avg::CutInManager>();
  m_effectComponent = fromComponents.operator()<::avg::EffectComponent>();
  m_GameCommandDataMgr = GameFrameEntry::GetModule<GameSaveDataCommandManager>();
  m_LoadSaveMgr = GameFrameEntry::GetModule<GameLoadSaveManager>();
  m_GameMovie = Owner().GetComponent<GameMovie>();
  // The back-log system of the system manager follows the script-node
  // manager's events from its construction, so that manager comes first.
  m_GameScriptNodeDataMgr = GameFrameEntry::GetModule<GameScriptNodeDataManager>();
  m_CamMgr = GameFrameEntry::GetModule<::avg::CameraManager>();
  m_gameSystemManager = GameFrameEntry::GetModule<GameSystemManager>();
  m_dbManager = std::make_unique<::avg::DB_Manager>();
  PreLoad();
  engine::Runtime::Instance().SetTargetFrameRate(GameSystemDefine::FRAME_RATE);
  Owner().AddComponent<SDKCenter>();
  Owner().AddComponent<SDKCallbackListener>();
  m_SDKManager = GameFrameEntry::GetModule<::avg::SDKManager>();
  m_SDKManager->SDKInit();
}

void GameEntry::PreLoad() {
  m_dbManager->PreLoad();
  if (m_soundManagerComonoent) m_soundManagerComonoent->PreLoad();
  GamePreloadSystem* queue = m_gameSystemManager->GamePreloadSystem();
  for (const PreLoadAssetBundleInfo& info : GameSystemDefine::PreLoadInfoAssetBundle())
    queue->AddPreLoadInfo(std::make_unique<AssetBundlePreLoadInfo>(info.restype, info.abname));
}

void GameEntry::InitData() {
  // Each manager only while it lives: after Release the modules are gone.
  if (auto* data = m_GameDataManager.Get()) data->InitMainData();
  if (auto* systems = m_gameSystemManager.Get()) systems->InitData();
  if (m_backCanvasComponent) m_backCanvasComponent->InitData();
  if (auto* roles = m_RoleManager.Get()) roles->InitEmotionData();
  if (auto* cutIns = m_CutInManager.Get()) cutIns->InitData();
  if (m_soundManagerComonoent) m_soundManagerComonoent->InitResource();
  if (auto* nodes = m_GameScriptNodeDataMgr.Get()) nodes->InitData();
}

void GameEntry::Update() {
  if (!engine::Input::BackKeyDown()) return;
  GameSystemManager* systems = m_gameSystemManager.Get();
  if (systems && systems->UIReturnSystem()) systems->UIReturnSystem()->Return();
}

void GameEntry::OnDestroy() {
  // The getters must not reach a registry that is gone.
  if (instance == this) instance = nullptr;
}

void GameEntry::Release(bool bAll) {
  GameFrame* frame = m_gameFrame.Get();
  if (!frame) return;
  if (bAll) {
    frame->Release();
    m_gameFrame = nullptr;
  } else {
    frame->OverMemory();
  }
}

engine::Routine GameEntry::UnloadAssets() {
  // Assets are freed by their last holder; only the pause state waits.
  co_await engine::Seconds{0.5f};
  tempTime = 0;
  isPause = false;
}

void GameEntry::HandleLog(const std::string& logString, const std::string& stackTrace, int type) {
  const std::string end = "</color>";
  switch (type) {
    case 0:  // error
      output = "<color=#A90404FF>" + logString + end;
      stack = "<color=#A90404FF>" + stackTrace + end;
      ConsoleDebug::Add(output, stack);
      break;
    case 2:  // warning
      output = "<color=#FFD800FF>" + logString + end;
      stack = "<color=#FFD800FF>" + stackTrace + end;
      ConsoleDebug::Add(output, stack);
      break;
    default:
      output = "<color=#FFFFFFFF>" + logString + end;
      stack = "<color=#FFD800FF>" + stackTrace + end;
      break;
  }
}

}  // namespace avg
