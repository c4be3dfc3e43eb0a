#pragma once
// Places the talk window's free centre text at a position ("ax", "bx").
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class TalkPosAction : public PassThroughAction {
 public:
  explicit TalkPosAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
