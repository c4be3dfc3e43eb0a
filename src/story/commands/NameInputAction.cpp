#include "src/story/commands/NameInputAction.h"

#include "src/core/Log.h"
#include "src/story/nameinput/NameInputSystem.h"

namespace avg {

void NameInputAction::Do() {
  ActionBase::Do();
  state = ActionState::Complete;
  NameInputSystem* names = NameInputSystem::Instance();
  if (!names) {
    // Nobody could ever confirm a name: the story goes on without one.
    Log::Error("[NameInputAction] No name input; the question is passed over");
    ReportEnd();
    return;
  }
  names->OpenUIByAction(EndTicket());
}

}  // namespace avg
