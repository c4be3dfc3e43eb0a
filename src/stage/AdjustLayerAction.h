#pragma once
// Brings one child group of the back canvas to the top ("layer").
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class AdjustLayerAction : public PassThroughAction {
 public:
  explicit AdjustLayerAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
