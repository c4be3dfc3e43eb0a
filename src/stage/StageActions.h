#pragma once
// The stage's story commands: their registration for the scripts' generic
// call (Helper.ExecAction), which the wiring runs on the story module's
// factory, and the queueing the stage managers share.
#include <memory>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "src/story/AVGModule.h"

namespace avg {

class ActionFactory;

// Registers every stage command class the scripts may create by name.
void RegisterStageActions(ActionFactory& factory);

// Into the running story module's pending batch (dropped when there is none).
template <typename T>
void QueueStageAction(std::string_view text) {
  AVGModule* module = AVGModule::Current();
  if (!module) return;
  auto action = std::make_unique<T>(text);
  engine::Log::Debug(engine::Format("Stage: {0} queued into the pending batch ({1})", action->ClassName(), text));
  module->AddAction(std::move(action));
}

}  // namespace avg
