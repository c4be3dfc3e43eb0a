#pragma once
// Shows a word on the stage.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class DisplayWordAction : public PassThroughAction {
 public:
  explicit DisplayWordAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
