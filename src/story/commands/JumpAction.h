#pragma once
// A jump of the older scene-based story driver.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class JumpAction : public PassThroughAction {
 public:
  explicit JumpAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
