/*
 * Sets the batch system's two callbacks, which capture nothing and look the camera manager up when
 * they run, so they can be installed before one exists. Assigning them replaces callbacks set
 * earlier.
 */
#include "src/stage/camera/CameraBatchHooks.h"

#include <algorithm>

#include "src/core/GameRegistry.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraSystem.h"
#include "src/stage/pictures/BGCreateAction.h"
#include "src/story/runner/BatchSystem.h"

namespace avg {

void InstallCameraBatchHooks(BatchSystem& batches) {
  batches.onBatchClosed = [] {
    if (CameraManager* cameras = GameRegistry::Get<CameraManager>()) cameras->ClearCameraTweenList();
  };
  batches.onBatchStarted = [](std::span<ActionBase* const> members) {
    // Looks by type, so classes derived from BGCreateAction count too.
    const bool showsBackground = std::any_of(members.begin(), members.end(), [](const ActionBase* member) {
      return dynamic_cast<const BGCreateAction*>(member) != nullptr;
    });
    if (!showsBackground) return;
    CameraManager* cameras = GameRegistry::Get<CameraManager>();
    if (BGCameraSystem* bg = cameras ? cameras->BGCameraSystem() : nullptr) bg->ForwardBGShowArgs();
  };
}

}  // namespace avg
