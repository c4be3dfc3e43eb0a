#pragma once
// A loading bar: a slider that shows the combined progress of a set of
// loaders and, once all have finished, calls a Lua function and hides its
// object. The live bar is reached through the static operations; a bar
// given no loaders hides itself on its first frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaRef.h"
#include "src/assets/loaders/LoadingManager.h"

namespace engine { class Slider; }

namespace avg {

class AbstractResourceLoader;

class Loading : public engine::Component {
 public:
  // The live bar, or null.
  static Loading* instance();
  // Adds the loader to the live bar; an inactive bar is shown again from 0.
  static void AddLoader(AbstractResourceLoader* loader);
  // The function the live bar calls once, when its loaders have finished.
  static void SetFinished(engine::LuaFunction function);

  void addLoader(AbstractResourceLoader* loader) { lmgr.AddLoader(loader); }
  LoadingManager& Manager() { return lmgr; }

  engine::Ref<engine::Slider> Slider;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::LuaFunction onfinished;
  LoadingManager lmgr;
};

}  // namespace avg
