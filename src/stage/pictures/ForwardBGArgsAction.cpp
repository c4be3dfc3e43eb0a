/*
 * Shifts the background camera's show arguments when a camera system exists, then reports and
 * completes either way, so a missing camera does not hold up the batch.
 */
#include "src/stage/pictures/ForwardBGArgsAction.h"

#include "src/core/GameRegistry.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraSystem.h"

namespace avg {

void ForwardBGArgsAction::Do() {
  CameraManager* cameras = GameRegistry::Get<CameraManager>();
  if (BGCameraSystem* bg = cameras ? cameras->BGCameraSystem() : nullptr) bg->ForwardBGShowArgs();
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
