#pragma once
// Creates a script-made text on the stage.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class TextCreateAction : public PassThroughAction {
 public:
  explicit TextCreateAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
