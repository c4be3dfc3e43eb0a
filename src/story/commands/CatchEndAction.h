#pragma once
// The end of an affection-effect block (see CatchStartAction): the command
// the task list goes on with after skipping the block. A batch member that
// reports at once.
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class CatchEndAction : public ActionBase {
 public:
  CatchEndAction() = default;
  // The text is not read.
  explicit CatchEndAction(std::string_view) {}
  void Do() override {
    ReportEnd();
    state = ActionState::Complete;
  }
};

}  // namespace avg
