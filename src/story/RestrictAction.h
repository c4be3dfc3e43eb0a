#pragma once
// Restricts the player's inputs for a while (its text is not read).
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class RestrictAction : public PassThroughAction {
 public:
  explicit RestrictAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
