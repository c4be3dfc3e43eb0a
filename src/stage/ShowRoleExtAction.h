#pragma once
// Shows a character or changes its expression, from a character state record.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class ShowRoleExtAction : public PassThroughAction {
 public:
  explicit ShowRoleExtAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
