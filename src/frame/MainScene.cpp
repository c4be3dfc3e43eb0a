#include "src/frame/MainScene.h"

#include "engine/anim/Animator.h"
#include "engine/assets/SceneLibrary.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/movie/MoviePlayer.h"
#include "src/core/AppEngine.h"
#include "src/core/GameEntry.h"
#include "src/frame/BootScene.h"
#include "src/frame/Game.h"
#include "src/frame/GameFrame.h"
#include "src/frame/ProcessComponent.h"
#include "src/frame/SDKCallbackListener.h"
#include "src/frame/SDKCenter.h"
#include "src/sound/SoundManager.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/EffectComponent.h"
#include "src/story/GameMovie.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/ObjectPoolComponent.h"
#include "src/ui/UIComponent.h"

namespace avg {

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
  engine::ComponentRegistry::Register<engine::MoviePlayer>("MoviePlayer");
  engine::ComponentRegistry::Register<ButtonSoundEffect>("ButtonSoundEffect");
  engine::RegisterAnimComponents();
  RegisterBootSceneComponents();
  engine::SceneLibrary::Install(runtime);
}

}  // namespace avg
