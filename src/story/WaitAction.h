#pragma once
// Holds the story for a number of seconds.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class WaitAction : public PassThroughAction {
 public:
  explicit WaitAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
