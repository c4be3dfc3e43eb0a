#include "src/frame/QdGame.h"

#include "engine/core/GameObject.h"
#include "src/core/AppEngine.h"
#include "src/core/LuaModule.h"
#include "src/frame/MainSceneState.h"

namespace avg {

std::vector<IModuleInitable*> QdGame::CreateModules() { return {LuaModule::Instance()}; }

void QdGame::Awake() {
  Owner().DontDestroyOnLoad();
  instance = this;
  // First, so the scene's state (its Lua host among it) exists before
  // anything is made and ends after everything else on this object.
  Owner().AddComponent<MainSceneState>();
  m_luaModule = LuaModule::Instance();
  AppEngine::New(&Owner(), this, CreateModules());
  m_effectParent = Owner().Find("AVGCanvas/FrontCanvas/Effect");
}

void QdGame::OnDestroy() {
  // A root that is gone must not be reached through the static getter.
  if (instance == this) instance = nullptr;
}

}  // namespace avg
