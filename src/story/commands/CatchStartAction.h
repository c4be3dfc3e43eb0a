#pragma once
// The start of a block of commands played only while the player has the
// affection effects switched on; with them off, the task list jumps from
// here to the next CatchEndAction. A batch member that reports at once.
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class CatchStartAction : public ActionBase {
 public:
  CatchStartAction() = default;
  // The text is not read.
  explicit CatchStartAction(std::string_view) {}
  void Do() override {
    ReportEnd();
    state = ActionState::Complete;
  }
};

}  // namespace avg
