#pragma once
// One back-log entry: a shown line, a made choice or a jump back, with the
// display flags set when the entry is handed to a cell.
#include <cstdint>
#include <string>

#include "src/ui/ScrollItemData.h"

namespace avg {

enum class ENUM_HISTORYDATA_TYPE : std::int32_t { Review = 0, Selection = 1, Text = 2 };

struct UIHistoryItemData : ScrollItemData {
  // The absolute entry number: the run-time history index after it was
  // raised for this entry.
  std::int32_t Index = 0;
  ENUM_HISTORYDATA_TYPE DataType = ENUM_HISTORYDATA_TYPE::Review;
  // The speaker, converted (lines only).
  std::string NameText;
  // The converted line, the choice's answers, or the review text.
  std::string ContentText;
  // The node's sequence number (the line's or the choice's).
  std::int32_t ScriptNodeID = 0;
  // The voice recorded with the line; "" without one.
  std::string VoiceScriptName;
  bool IsSelected = false;
  bool IsTop = false;
  bool IsDown = false;
};

}  // namespace avg
