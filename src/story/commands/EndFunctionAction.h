#pragma once
// The end-of-function marker, the last command a story function queues
// (Helper.EndFunction, straight into the task list; it reports to no
// batch). Creating it tells the story module that the function's queue is
// complete, which hands the task list to whoever waits for it before any
// command has run. When it runs it marks the function read (which writes
// the main data the first time) and follows the pending jump of the
// run-time globals: to the function in the current script when no script
// is named, else to that script and function; both names are cleared.
// Without a pending function the task list simply reaches its end.
#include "src/story/runner/AVGModule.h"
#include "src/story/commands/PassThroughAction.h"

namespace avg {

class EndFunctionAction : public PassThroughAction {
 public:
  EndFunctionAction() {
    if (AVGModule* module = AVGModule::Current()) module->ChangeLoadState();
  }

  void Do() override;

 protected:
  bool ReportsEnd() const override { return false; }
};

}  // namespace avg
