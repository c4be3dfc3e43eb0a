#pragma once
// Shows a background picture, from a background argument record.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class BGCreateAction : public PassThroughAction {
 public:
  explicit BGCreateAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
