#pragma once
// A mixed command of the older driver (such as a jump to a scene).
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class MixAction : public PassThroughAction {
 public:
  explicit MixAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
