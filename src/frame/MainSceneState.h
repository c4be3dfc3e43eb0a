#pragma once
// The game's process-wide state, tied to the main scene. The game keeps some
// state in statics (singletons, pools, registries, the Lua host) so that
// everything can reach it; this component on the main scene's root is where
// that state begins and ends. The application root adds it first thing, so:
//
//   - its Awake opens the scene's Lua host (one Lua state per main scene)
//     before any module is made;
//   - its OnDestroy, which runs after the root's children and the frame
//     component have gone, ends everything else the scene left behind: the
//     module list, the game's registry, its tweens, the Lua host, the loader
//     pools and the resource module, the bundle facade's records, the
//     manifest, the fetch queue, the parser and resource settings, the
//     preload sources, the older form manager, the debug console, the named
//     hooks, the read state and the voice time.
//
// So a second main scene, in the same runtime or a new one, starts as the
// first did. The game entry closes the registry as it goes; the application
// root, the engine component and the SDK components clear their own
// instance pointers.
#include "engine/core/Component.h"

namespace avg {

class MainSceneState : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // The component that owns the state now; null while no main scene runs.
  static MainSceneState* Current() { return s_current; }

 private:
  static inline MainSceneState* s_current = nullptr;
};

}  // namespace avg
