/*
 * Replaces what the older driver's queue holds, either by calling a script file or by putting in
 * commands recorded from a Lua function. For the second kind storeActions has to run before Do,
 * and both work on the one ActionManager::instance.
 */
#include "src/story/older/JumpAction.h"

#include "src/core/Log.h"
#include "src/story/older/AVGStage.h"

namespace avg {

void JumpAction::Do() {
  // Emptied before the script is called, so commands the script queues are not dropped along with
  // the old ones.
  if (ActionManager::instance) ActionManager::instance->RemoveAllActions();
  AVGStage::CallLuaFile(script, 0);
  state = ActionState::Complete;
  // Played by the story module, it is a batch member like any other.
  if (StampedBatchSystem()) ReportEnd();
}

void JumpActionFunction::storeActions() {
  ActionManager* am = ActionManager::instance;
  if (!am) {
    Log::Error("JumpActionFunction: no command queue to record the jump into");
    return;
  }
  // The running list and its prepared action are set aside as a pair and put back as a pair below.
  ActionBase* keptPrepared = am->GetPrepared();
  ActionManager::List kept = am->TakeAllActions();
  am->SetPrepared(nullptr);
  if (function) {
    if (!function.Call()) Log::Error("JumpActionFunction: the jump's function stopped at an error");
  } else {
    Log::Error("JumpActionFunction: no function to record");
  }
  // After an error in the function, whatever it queued up to that point is still kept for Do.
  jumpActions = am->TakeAllActions();
  prepared = am->GetPrepared();
  am->ResetActions(std::move(kept));
  am->SetPrepared(keptPrepared);
  stored = true;
}

void JumpActionFunction::Do() {
  state = ActionState::Complete;
  if (stored) {
    if (ActionManager* am = ActionManager::instance) {
      ActionBase* p = prepared;
      am->ResetActions(std::move(jumpActions));
      am->SetPrepared(p);
      am->checkPrepare();
    }
  }
  if (StampedBatchSystem()) ReportEnd();
}

engine::Routine JumpActionFunction::Recover() {
  Do();
  co_return;
}

}  // namespace avg
