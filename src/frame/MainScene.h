#pragma once
// The main scene is a saved object tree shipped with the packed data
// ("Scenes/Main.scene.json", from content/loose/Scenes): the root object with
// the registry, the frame, the application root and the movie player;
// "GameComponents" with the six managers; the pool nodes; the front canvas
// with its cache, mask and effect parent, and the front camera. It loads
// through engine::SceneLibrary once the game's component classes are
// registered by name here.
#include <string_view>

namespace engine {
class Runtime;
class Scene;
class GameObject;
}  // namespace engine

namespace avg {

inline constexpr std::string_view kMainSceneName = "Main";

// Registers the game's scene component classes by name, and makes the
// runtime load scenes from saved object trees.
void RegisterGameScenes(engine::Runtime& runtime);

}  // namespace avg
