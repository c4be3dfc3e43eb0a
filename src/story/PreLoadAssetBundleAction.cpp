/*
 * Starts the task list's preload when there is a list, and completes either way.
 */
#include "src/story/PreLoadAssetBundleAction.h"

#include "src/story/AVGModule.h"

namespace avg {

void PreLoadAssetBundleAction::Do() {
  if (AVGModule* module = AVGModule::Current())
    if (AVGActionManager* list = module->CurAM()) list->StartPreload();
  state = ActionState::Complete;
}

}  // namespace avg
