#pragma once
// The stage's story commands: their registration for the scripts' generic
// call (Helper.ExecAction), which the wiring runs on the story module's
// factory; the queueing the stage managers share; and the stage-state
// record entries the pictures keep, written through the running game's
// record module (nothing while there is none).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/story/runner/AVGModule.h"

namespace avg {

class ActionFactory;

// Registers every stage command class the scripts may create by name.
void RegisterStageActions(ActionFactory& factory);
// The kinds of the stage-state record that the stage's commands replay
// (pictures, characters, cut-ins, tweens, effects and the main camera),
// into the save replay table.
void RegisterStageSaveReplays();

// Into the running story module's pending batch (dropped when there is none).
template <typename T>
void QueueStageAction(std::string_view text) {
  AVGModule* module = AVGModule::Current();
  if (!module) return;
  auto action = std::make_unique<T>(text);
  Log::Plain::Debug(engine::Format("Stage: {0} queued into the pending batch ({1})", action->ClassName(), text));
  module->AddAction(std::move(action));
}

// The picture entries of the stage-state record.
struct StageRecord {
  // Fixed kinds (FG, Item, AdjustLayer, MainCamera).
  static void Add(ENUM_SAVE_COMMAND kind, std::string_view text);
  static void Remove(ENUM_SAVE_COMMAND kind);
  // FG and Item: the first "a:" part becomes "a:{value}"; AdjustLayer: the
  // first part becomes the value. Nothing for an absent entry.
  static void Update(ENUM_SAVE_COMMAND kind, std::string_view value);
  static bool Has(ENUM_SAVE_COMMAND kind);
  // The text of a fixed kind; "" when absent.
  static std::string Get(ENUM_SAVE_COMMAND kind);

  // Backgrounds by their seed.
  static void AddBG(int seed, std::string_view text);
  static std::string GetBG(int seed);
  static void RemoveBG(int seed);
};

}  // namespace avg
