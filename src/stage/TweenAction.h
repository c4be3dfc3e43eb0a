#pragma once
// A stage tween command (fades, slides, moves of pictures, characters and cut-ins).
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class TweenAction : public PassThroughAction {
 public:
  explicit TweenAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
