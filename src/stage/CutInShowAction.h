#pragma once
// Shows a cut-in, from a cut-in record.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class CutInShowAction : public PassThroughAction {
 public:
  explicit CutInShowAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
