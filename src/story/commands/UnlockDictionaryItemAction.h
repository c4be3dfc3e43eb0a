#pragma once
// Registers a glossary word for the next line shown
// (Helper.UnlockDictionItem, straight into the task list; it reports to no
// batch): when it runs, the talk system looks the word up under the
// script's number and colours it in the next line unless its entry was
// seen before. It completes at once. Kept in front of a resumed line, it
// colours its word again even though the line's first showing already
// entered it in the glossary.
#include <cstdint>
#include <string>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class UnlockDictionaryItemAction : public PassThroughAction {
 public:
  UnlockDictionaryItemAction(std::int32_t scriptName, std::string_view highlightText);

  void Do() override;
  bool PreparesNextLine() const override { return true; }
  void ResumesLine() override { m_resumedLine = true; }

  std::int32_t ScriptName() const { return m_scriptName; }
  const std::string& HighlightText() const { return m_highlightText; }

 protected:
  bool ReportsEnd() const override { return false; }

 private:
  std::int32_t m_scriptName;
  std::string m_highlightText;
  bool m_resumedLine = false;
};

}  // namespace avg
