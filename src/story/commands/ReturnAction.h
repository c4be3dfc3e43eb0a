#pragma once
// Leaves the story for the title (its text is not read): the process
// transfer tears the whole story down and changes to the title, so the
// commands behind it never run. It then completes; its report belongs to
// the torn-down batch and counts for nothing.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class ReturnAction : public PassThroughAction {
 public:
  ReturnAction() = default;
  explicit ReturnAction(std::string_view text) { args = std::string(text); }

  void Do() override;
};

}  // namespace avg
