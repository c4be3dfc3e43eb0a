#pragma once
// The stage's story commands: their registration for the scripts' generic
// call (Helper.ExecAction), which the wiring runs on the story module's
// factory, and the queueing the stage managers share.
#include <memory>
#include <string_view>

#include "src/story/AVGModule.h"

namespace avg {

class ActionFactory;

// Registers every stage command class the scripts may create by name.
void RegisterStageActions(ActionFactory& factory);

// Into the running story module's pending batch (dropped when there is none).
template <typename T>
void QueueStageAction(std::string_view text) {
  if (AVGModule* module = AVGModule::Current()) module->AddAction(std::make_unique<T>(text));
}

}  // namespace avg
