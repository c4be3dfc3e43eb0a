/*
 * Parses the switch once, at construction, and stores it when the command runs, under the script
 * and function the story module is playing at that moment.
 */
#include "src/story/commands/FlagSaveAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

FlagSaveAction::FlagSaveAction(std::string_view text) {
  const std::optional<ArgDict> dict = SetArgs(text, SaveCond::NotSave);
  if (dict) m_switch = AVGUtils::IntValue(*dict, "switch");
  // m_switch stays empty both when the text does not parse and when the key gives no integer, so
  // Do can tell "nothing to store" from a switch of 0.
  if (!m_switch) Log::Error("FlagSaveAction: \"{0}\" has no whole-number switch; nothing is stored", text);
}

void FlagSaveAction::Do() {
  if (m_switch) {
    GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
    GameGlobalData* globals = data ? data->GameGlobalData() : nullptr;
    const AVGModule* module = AVGModule::Current();
    if (globals && module) globals->SetFunctionSwitchFlag(module->CurrentScript(), module->CurFunctionName(), *m_switch);
    else Log::Error("FlagSaveAction: no story module or run-time globals; switch {0} is not stored", *m_switch);
  }
  // Reached on the failure paths too, so the batch gets its report even when nothing was stored.
  PassThroughAction::Do();
}

}  // namespace avg
