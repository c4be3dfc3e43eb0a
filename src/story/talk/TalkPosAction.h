#pragma once
// Places the talk window's free centre text at a position ("ax", "bx" on
// the 960 by 544 reference screen) and records it in the stage state.
// Without both integers nothing changes; the command still completes.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class TalkPosAction : public PassThroughAction {
 public:
  explicit TalkPosAction(std::string_view text = {}) : PassThroughAction(text) {}
  void Do() override;
};

}  // namespace avg
