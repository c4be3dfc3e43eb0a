#pragma once
// The script command of the input restrictions. It reads nothing from its
// text and changes no restriction: it completes at once and counts as one
// finished member of its batch. The name table below is kept for scripts
// that name restrictions; nothing in the engine converts names yet.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"
#include "src/story/runner/RestrictType.h"

namespace avg {

class RestrictAction : public PassThroughAction {
 public:
  RestrictAction() = default;
  // The text is not read.
  explicit RestrictAction(std::string_view text) { args = std::string(text); }

  void Do() override;

  // "ADV_RESTRICT_INPUT_SKIP" and the other names of the table to their
  // bit; a missing name or one not in the table gives None.
  static RestrictType ConvertRestrictType(std::string_view str);
};

}  // namespace avg
