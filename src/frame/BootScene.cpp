/*
 * Enters four component types in the engine's registry under strings equal to their class names,
 * which must happen before anything looks one of them up by name.
 */
#include "src/frame/BootScene.h"

#include "engine/core/ComponentType.h"
#include "src/frame/OpeningCinematic.h"
#include "src/frame/OpeningLogo.h"
#include "src/frame/OpeningMask.h"
#include "src/frame/PreLoadManager.h"

namespace avg {

void RegisterBootSceneComponents() {
  engine::ComponentRegistry::Register<PreLoadManager>("PreLoadManager");
  engine::ComponentRegistry::Register<OpeningLogo>("OpeningLogo");
  engine::ComponentRegistry::Register<OpeningMask>("OpeningMask");
  engine::ComponentRegistry::Register<OpeningCinematic>("OpeningCinematic");
}

}  // namespace avg
