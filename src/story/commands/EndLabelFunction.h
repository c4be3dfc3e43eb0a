#pragma once
// The label marker (Helper.EndLabelFunction, straight into the task list):
// it completes when it runs and reports to no batch.
#include "src/story/commands/PassThroughAction.h"

namespace avg {

class EndLabelFunction : public PassThroughAction {
 protected:
  bool ReportsEnd() const override { return false; }
};

}  // namespace avg
