/*
 * Parses the flag once in the constructor and applies it in Do. m_complete joins the two: it turns
 * true only when both the type and the key were found, and each branch of Do that sets or logs
 * something requires it. Whatever the branch, Do ends in PassThroughAction::Do, so a bad command
 * does not hold up the story.
 */
#include "src/story/commands/TransferFlagAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

TransferFlagAction::TransferFlagAction(std::string_view text) {
  const std::optional<ArgDict> dict = SetArgs(text, SaveCond::NotSave);
  // Leaves m_complete false, so Do touches no flag but still completes.
  if (!dict) return;
  auto type = dict->find("Type");
  auto key = dict->find("key");
  m_complete = type != dict->end() && key != dict->end();
  if (type != dict->end()) m_type = type->second;
  if (key != dict->end()) m_key = key->second;
  m_value = AVGUtils::IntValue(*dict, "value").value_or(0);
  if (!m_complete) Log::Error("TransferFlagAction: \"{0}\" needs both \"Type\" and \"key\"; no flag is set", text);
}

void TransferFlagAction::Do() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (m_complete && !data) {
    Log::Error("TransferFlagAction: no game data; the flag {0} is not set", m_key);
  } else if (m_complete && m_type == "main") {
    data->AddMainDataFlag(m_key, m_value);
    // The scripts read the main flags through their mirror, which otherwise
    // catches up only at the next load or return to the title.
    data->UpdateMainDataFlag();
  } else if (m_complete && m_type == "save") {
    // The write comes before the mirror refresh; the other way round, the mirror would miss this
    // value.
    data->SetSaveDataFlag(m_key, m_value);
    data->UpdateGameSaveDataFlagDic();
  } else if (m_complete) {
    Log::Error("TransferFlagAction: unknown flag type \"{0}\" (main or save); the flag {1} is not set", m_type, m_key);
  }
  PassThroughAction::Do();
}

}  // namespace avg
