#pragma once
// Asks the player for the protagonist's name.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class NameInputAction : public PassThroughAction {
 public:
  explicit NameInputAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
