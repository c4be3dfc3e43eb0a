#pragma once
// The end-of-function marker, the last command a story function queues
// (Helper.EndFunction, straight into the task list). Creating it tells the
// story module that the function's queue is complete, which hands the task
// list to whoever waits for it before any command has run. When it runs it
// completes; marking the function read and following a pending jump come
// with the read state and the jumps.
#include "src/story/AVGModule.h"
#include "src/story/PassThroughAction.h"

namespace avg {

class EndFunctionAction : public PassThroughAction {
 public:
  EndFunctionAction() {
    if (AVGModule* module = AVGModule::Current()) module->ChangeLoadState();
  }

 protected:
  bool ReportsEnd() const override { return false; }
};

}  // namespace avg
