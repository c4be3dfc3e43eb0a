/*
 * Ties the boot scene's component types to string names in the engine's registry. The names are
 * literals of their own, so renaming a class leaves its registered name as it was.
 */
#include "src/frame/opening/BootScene.h"

#include "engine/core/ComponentType.h"
#include "src/frame/opening/OpeningCinematic.h"
#include "src/frame/opening/OpeningLogo.h"
#include "src/frame/opening/OpeningMask.h"
#include "src/frame/processes/PreLoadManager.h"

namespace avg {

void RegisterBootSceneComponents() {
  engine::ComponentRegistry::Register<PreLoadManager>("PreLoadManager");
  engine::ComponentRegistry::Register<OpeningLogo>("OpeningLogo");
  engine::ComponentRegistry::Register<OpeningMask>("OpeningMask");
  engine::ComponentRegistry::Register<OpeningCinematic>("OpeningCinematic");
}

}  // namespace avg
