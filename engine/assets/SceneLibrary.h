#pragma once
// Scenes by name from saved object trees: a runtime with the library
// installed loads a scene it has no builder for from a loaded scene bundle
// that holds it, or else from "Scenes/<name>.scene.json" in the packed data
// folder (scenes shipped with the program).
#include <string_view>

namespace engine {

class Runtime;
class Scene;

class SceneLibrary {
 public:
  static void Install(Runtime& runtime);
  // Builds scene `name` into `scene` (the one being loaded, already active).
  // False (logged) when no bundle or resource holds it or it does not build.
  static bool Build(std::string_view name, Scene& scene);
};

}  // namespace engine
