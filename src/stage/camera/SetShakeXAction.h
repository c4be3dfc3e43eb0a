#pragma once
// Sets the horizontal shake parameters.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class SetShakeXAction : public PassThroughAction {
 public:
  explicit SetShakeXAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
