#pragma once
// Stores the function-start switch of the current story function ("switch").
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class FlagSaveAction : public PassThroughAction {
 public:
  explicit FlagSaveAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
