/*
 * Brings the running game up in two phases, then passes frame input, log lines and memory requests
 * on to the managers. Awake fills the registry in dependency order and queues the start-up
 * preload; InitData, run after that preload, has the managers set up their data. Both find the
 * managers through the static getters, which read the registry on each call, so a manager that has
 * gone shows up as null. Shutdown goes the other way: Release(true) ends the modules, OnDestroy
 * closes the registry and the destructor frees the table store.
 */
#include "src/frame/GameEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/preload/AssetBundlePreLoadInfo.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/ConsoleDebug.h"
#include "src/core/GameFrameEntry.h"
#include "src/frame/GameFrame.h"
#include "src/frame/GameSystemManager.h"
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

// Defined here because the header only forward-declares DB_Manager, and the unique_ptr member
// needs the full type wherever it may have to delete one.
GameEntry::GameEntry() = default;

// The body runs before m_dbManager is destroyed, so the registry drops its pointer while the store
// still exists.
GameEntry::~GameEntry() { GameRegistry::Unregister(m_dbManager.get()); }

void GameEntry::Awake() {
  // Comes first because the registrations below need an open registry.
  GameRegistry::Open(*this);
  engine::GameObject* components = Owner().FindChild("GameComponents");
  // Each manager is registered as soon as it is found, so the ones after it
  // (and the systems the system manager makes) can reach it.
  auto fromComponents = [components]<typename T>() {
    // A missing child object or component is registered as null and start-up goes on, which is why
    // several uses below test for null.
    GameRegistry::Register<T>(components ? components->GetComponent<T>() : nullptr);
  };
  auto fromModules = []<typename T>() { GameRegistry::Register<T>(GameFrameEntry::GetModule<T>()); };

  // The template argument cannot be deduced, so the call operator is named outright. The ::avg::
  // is needed where a static getter has the same name as the class and hides it inside GameEntry.
  fromComponents.operator()<::avg::UIComponent>();
  GameRegistry::Register(Owner().GetComponent<GameFrame>());
  fromModules.operator()<::avg::AVGModule>();
  if (::avg::AVGModule* story = AVGModule()) WireStoryEngine(*story);
  fromComponents.operator()<::avg::ProcessComponent>();
  fromComponents.operator()<::avg::ObjectPoolComponent>();
  fromComponents.operator()<::avg::BackCanvasComponent>();
  fromComponents.operator()<::avg::SoundManager>();
  if (::avg::SoundManager* sound = SoundManager()) {
    sound->InitSoundMgr();
    sound->registerVolumeHandlers = [](SoundManager::VolumeHandler music, SoundManager::VolumeHandler effect) {
      // The settings system is made only in GameSystemManager::InitData, long after this line, so
      // it is looked up when the callback runs. A call before then drops both handlers.
      if (::avg::GameSettingSystem* screen = GameRegistry::Get<::avg::GameSettingSystem>()) {
        screen->SetOnChangeBGMVolValueEvent(music);
        screen->SetOnChangeEffectVolValueEvent(effect);
      }
    };
  }
  fromModules.operator()<GameDataSystem>();
  // Read progress is kept per story function; the story engine above the
  // data layer names the one being played.
  if (GameDataSystem* data = GameDataManager())
    data->SetCurrentFunctionKeySource([] {
      const ::avg::AVGModule* story = ::avg::AVGModule::Current();
      // Script "s01" in function "start" gives the key "s01_start"; with no story engine the key
      // is just "_".
      return story ? story->CurrentScript() + "_" + story->CurFunctionName() : std::string("_");
    });
  fromModules.operator()<::avg::RoleManager>();
  fromModules.operator()<::avg::CutInManager>();
  fromComponents.operator()<::avg::EffectComponent>();
  fromModules.operator()<GameSaveDataCommandManager>();
  fromModules.operator()<GameLoadSaveManager>();
  GameRegistry::Register(Owner().GetComponent<GameMovie>());
  // The back-log system of the system manager follows the script-node
  // manager's events from its construction, so that manager comes first.
  fromModules.operator()<GameScriptNodeDataManager>();
  fromModules.operator()<::avg::CameraManager>();
  fromModules.operator()<GameSystemManager>();
  m_dbManager = std::make_unique<::avg::DB_Manager>();
  GameRegistry::Register(m_dbManager.get());
  // Needs the table store and the system manager, both registered just above.
  PreLoad();
  engine::Runtime::Instance().SetTargetFrameRate(GameSystemDefine::FRAME_RATE);
  // Both SDK components are on the object before SDKInit runs at the end.
  Owner().AddComponent<SDKCenter>();
  Owner().AddComponent<SDKCallbackListener>();
  fromModules.operator()<::avg::SDKManager>();
  SDKManager()->SDKInit();
}

void GameEntry::PreLoad() {
  m_dbManager->PreLoad();
  if (::avg::SoundManager* sound = SoundManager()) sound->PreLoad();
  // The queue is among the systems made in the system manager's constructor, so it exists this
  // early. Entries are only added here; the manager's Update works through them on later frames.
  GamePreloadSystem* queue = GameSystem()->GamePreloadSystem();
  for (const PreLoadAssetBundleInfo& info : GameSystemDefine::PreLoadInfoAssetBundle())
    queue->AddPreLoadInfo(std::make_unique<AssetBundlePreLoadInfo>(info.restype, info.abname));
}

void GameEntry::InitData() {
  // Each manager only while it lives: after Release the modules are gone.
  if (auto* data = GameDataManager()) data->InitMainData();
  // Makes the second wave of systems, so code that looks those up finds them only from here on.
  if (auto* systems = GameSystem()) systems->InitData();
  if (auto* canvas = BackCanvas()) canvas->InitData();
  if (auto* roles = RoleManager()) roles->InitEmotionData();
  if (auto* cutIns = CutInManager()) cutIns->InitData();
  if (auto* sound = SoundManager()) sound->InitResource();
  if (auto* nodes = GameScriptNodeDataMgr()) nodes->InitData();
}

void GameEntry::Update() {
  if (!engine::Input::BackKeyDown()) return;
  if (auto* back = GameRegistry::Get<::avg::UIReturnSystem>()) back->Return();
}

void GameEntry::OnDestroy() {
  // The getters must not reach a registry that is gone.
  GameRegistry::Close(*this);
}

void GameEntry::Release(bool bAll) {
  GameFrame* frame = Frame();
  // After a full release the frame is off the registry, so a second call ends here.
  if (!frame) return;
  if (bAll) {
    frame->Release();
    // Taken off only after its release, so the frame can still be looked up while its modules are
    // disposed.
    GameRegistry::Unregister(frame);
  } else {
    frame->OverMemory();
  }
}

engine::Routine GameEntry::UnloadAssets() {
  // What nothing holds any more goes now: the loaders nobody asks for (and
  // the bundles and assets they release), then the engine's leftovers.
  KResourceModule::Collect();
  // isPause and tempTime keep their values during this wait and are reset only after it.
  co_await engine::Seconds{0.5f};
  tempTime = 0;
  isPause = false;
}

// Each call overwrites output and stack, so they hold just the latest message. Type 0 is red and
// type 2 yellow; any other value, such as 3, takes the default branch, which stores the text
// without sending it to the console. There "ready" becomes "<color=#FFFFFFFF>ready</color>", with
// its trace in the warning yellow.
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
