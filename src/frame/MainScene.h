#pragma once
// The main scene built in code: the root object with the registry, the frame,
// the application root and the movie player; "GameComponents" with the six
// managers; the pool nodes; the front canvas with its cache, mask and effect
// parent, and the front camera. The components come to life together once
// the whole tree stands, as they would when a saved scene loads.
#include <string_view>

namespace engine {
class Runtime;
class Scene;
class GameObject;
}  // namespace engine

namespace avg {

inline constexpr std::string_view kMainSceneName = "Main";

// Builds the tree into `scene` (the scene being loaded); returns the root.
engine::GameObject* BuildMainScene(engine::Scene& scene);
// Registers "Main" with the runtime and the scene's component classes by name.
void RegisterGameScenes(engine::Runtime& runtime);

}  // namespace avg
