#include "src/stage/pictures/ForwardBGArgsAction.h"

#include "src/core/GameEntry.h"
#include "src/stage/BackCanvasComponent.h"

namespace avg {

void ForwardBGArgsAction::Do() {
  if (BackCanvasComponent* canvas = GameEntry::BackCanvas()) {
    if (BGManager* bg = canvas->BgMgr()) {
      bg->PreBGShowArgs = bg->CurBGShowArgs;
      bg->CurBGShowArgs = BGCameraShowArgs{};
    }
  }
  ReportEnd();
  state = ActionState::Complete;
}

}  // namespace avg
