/*
 * Carries a script number and a word to TalkSystem when the command runs. ResumesLine must come
 * before Do, which reads m_resumedLine only at that moment.
 */
#include "src/story/commands/UnlockDictionaryItemAction.h"

#include "engine/core/Format.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/talk/TalkSystem.h"

namespace avg {

UnlockDictionaryItemAction::UnlockDictionaryItemAction(std::int32_t scriptName, std::string_view highlightText)
    : m_scriptName(scriptName), m_highlightText(highlightText) {
  // Script 12 with the word "moon" gives the args text "12 moon".
  args = engine::Format("{0} {1}", scriptName, highlightText);
}

void UnlockDictionaryItemAction::Do() {
  if (TalkSystem* talk = GameRegistry::Get<TalkSystem>()) talk->SetupDictionaryText(m_scriptName, m_highlightText, m_resumedLine);
  else Log::Error("UnlockDictionaryItemAction: no talk system; the word {0} is not registered", m_highlightText);
  PassThroughAction::Do();
}

}  // namespace avg
