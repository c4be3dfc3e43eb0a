#include "src/frame/MainScene.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "src/frame/Game.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameFrame.h"
#include "src/frame/ObjectPoolComponent.h"
#include "src/frame/ProcessComponent.h"
#include "src/frame/SDKCallbackListener.h"
#include "src/frame/SDKCenter.h"
#include "src/frame/AppEngine.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/EffectComponent.h"
#include "src/story/GameMovie.h"
#include "src/story/SoundManager.h"
#include "src/ui/UIComponent.h"

namespace avg {

engine::GameObject* BuildMainScene(engine::Scene&) {
  using engine::GameObject;
  GameObject* root = GameObject::Create("Game");
  root->SetActive(false);  // everything comes to life together below

  root->AddComponent<Game>();
  root->AddComponent<GameEntry>();
  root->AddComponent<GameFrame>();
  root->AddComponent<GameMovie>();

  GameObject* components = GameObject::Create("GameComponents", root);
  components->AddComponent<UIComponent>();
  components->AddComponent<ProcessComponent>();
  components->AddComponent<ObjectPoolComponent>();
  components->AddComponent<BackCanvasComponent>();
  components->AddComponent<SoundManager>();
  components->AddComponent<EffectComponent>();

  GameObject* pools = GameObject::Create("GameObjectPool", root);
  for (const char* name : {"_FadeMaskPool", "_SlideMaskPool", "_RolePool", "_CutinPool", "_BGPool"})
    GameObject::Create("_prefab", GameObject::Create(name, pools));
  GameObject::Create("SaveLoadItemPool", pools);
  GameObject::Create("HistoryItemPool", pools);

  GameObject* canvasRoot = GameObject::Create("AVGCanvas", root);
  GameObject* front = GameObject::Create("FrontCanvas", canvasRoot);
  front->MakeRect();
  GameObject::Create("Cache", front)->MakeRect();
  GameObject* top = GameObject::Create("Top", front);
  top->MakeRect();
  GameObject::Create("UIMask", top)->MakeRect();
  GameObject::Create("Effect", front)->MakeRect();
  GameObject::Create("FrontCamera", canvasRoot);

  root->SetActive(true);
  return root;
}

void RegisterGameScenes(engine::Runtime& runtime) {
  engine::ComponentRegistry::Register<Game>("Game");
  engine::ComponentRegistry::Register<GameEntry>("GameEntry");
  engine::ComponentRegistry::Register<GameFrame>("GameFrame");
  engine::ComponentRegistry::Register<GameMovie>("GameMovie");
  engine::ComponentRegistry::Register<AppEngine>("AppEngine");
  engine::ComponentRegistry::Register<SDKCenter>("SDKCenter");
  engine::ComponentRegistry::Register<SDKCallbackListener>("SDKCallbackListener");
  engine::ComponentRegistry::Register<UIComponent>("UIComponent");
  engine::ComponentRegistry::Register<ProcessComponent>("ProcessComponent");
  engine::ComponentRegistry::Register<ObjectPoolComponent>("ObjectPoolComponent");
  engine::ComponentRegistry::Register<BackCanvasComponent>("BackCanvasComponent");
  engine::ComponentRegistry::Register<SoundManager>("SoundManager");
  engine::ComponentRegistry::Register<EffectComponent>("EffectComponent");
  runtime.RegisterScene(kMainSceneName, [](engine::Scene& scene) { BuildMainScene(scene); });
}

}  // namespace avg
