#pragma once
// Unlocks a gallery picture (the text is the picture id).
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class UnlockCGAction : public PassThroughAction {
 public:
  explicit UnlockCGAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
