#pragma once
// The end-of-function marker, the last command a story function queues
// (Helper.EndFunction, straight into the task list). Creating it tells the
// story module that the function's queue is complete, which hands the task
// list to whoever waits for it before any command has run. When it runs it
// marks the function read (which writes the main data the first time) and
// completes; following a pending jump comes with the jumps.
#include "src/core/GameEntry.h"
#include "src/state/GameDataSystem.h"
#include "src/story/AVGModule.h"
#include "src/story/PassThroughAction.h"

namespace avg {

class EndFunctionAction : public PassThroughAction {
 public:
  EndFunctionAction() {
    if (AVGModule* module = AVGModule::Current()) module->ChangeLoadState();
  }

  void Do() override {
    if (GameDataSystem* data = GameEntry::GameDataManager()) data->UpdateReadState();
    PassThroughAction::Do();
  }

 protected:
  bool ReportsEnd() const override { return false; }
};

}  // namespace avg
