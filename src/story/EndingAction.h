#pragma once
// Marks an ending of the story (its text is not read).
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class EndingAction : public PassThroughAction {
 public:
  explicit EndingAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
