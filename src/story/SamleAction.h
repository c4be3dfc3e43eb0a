#pragma once
// Shows a notice popup with a common text (the whole text is its id).
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class SamleAction : public PassThroughAction {
 public:
  explicit SamleAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
