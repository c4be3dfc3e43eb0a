#pragma once
// The boot scene's components (logo pictures with fades, the skip mask, the
// preload step, the movie list).
namespace avg {

// Registers them with the component registry and the template loader.
void RegisterBootSceneComponents();

}  // namespace avg
