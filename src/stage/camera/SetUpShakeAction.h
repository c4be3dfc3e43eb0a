#pragma once
// A third shake command name that sets nothing up. So that a batch holding
// it can end, it passes through: it completes and reports as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class SetUpShakeAction : public PassThroughAction {
 public:
  explicit SetUpShakeAction(std::string_view = {}) {}
};

}  // namespace avg
