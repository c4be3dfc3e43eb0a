#pragma once
// The application root component: it keeps its object across scene loads,
// records itself as the one root (Instance() is null again once it is
// destroyed), gives its object the main scene's state (MainSceneState) and
// starts the framework engine with its module list (the Lua host alone).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/core/IAppEntry.h"
#include "src/core/IModuleInitable.h"

namespace engine { class GameObject; }

namespace avg {

class LuaModule;

class QdGame : public engine::Component, public IAppEntry {
 public:
  static QdGame* Instance() { return instance; }
  LuaModule* GetLuaModule() const { return m_luaModule; }
  // "AVGCanvas/FrontCanvas/Effect": parent of script-created effect objects.
  engine::GameObject* EffectParent() const { return m_effectParent.Get(); }

  virtual std::vector<IModuleInitable*> CreateModules();
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline QdGame* instance = nullptr;
  LuaModule* m_luaModule = nullptr;
  engine::Ref<engine::GameObject> m_effectParent;
};

}  // namespace avg
