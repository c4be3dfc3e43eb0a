#pragma once
// Sets a main-data or save-data flag ("Type", "key", "value").
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class TransferFlagAction : public PassThroughAction {
 public:
  explicit TransferFlagAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
