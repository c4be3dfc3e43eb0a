#pragma once
// Registers a glossary word for the next line shown (Helper.UnlockDictionItem,
// straight into the task list; it reports to no batch). The highlighting
// comes with the talk window and the glossary; until then it passes through.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "src/story/PassThroughAction.h"

namespace avg {

class UnlockDictionaryItemAction : public PassThroughAction {
 public:
  UnlockDictionaryItemAction(std::int32_t scriptName, std::string_view highlightText)
      : PassThroughAction(engine::Format("{0} {1}", scriptName, highlightText)),
        m_scriptName(scriptName),
        m_highlightText(highlightText) {}

  std::int32_t ScriptName() const { return m_scriptName; }
  const std::string& HighlightText() const { return m_highlightText; }

 protected:
  bool ReportsEnd() const override { return false; }

 private:
  std::int32_t m_scriptName;
  std::string m_highlightText;
};

}  // namespace avg
