#include "src/stage/pictures/ForwardBGArgsAction.h"

#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"

namespace avg {

void ForwardBGArgsAction::Do() {
  if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>()) {
    if (BGManager* bg = canvas->BgMgr()) {
      bg->PreBGShowArgs = bg->CurBGShowArgs;
      bg->CurBGShowArgs = BGCameraShowArgs{};
    }
  }
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
