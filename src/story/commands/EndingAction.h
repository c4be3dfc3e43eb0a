#pragma once
// Marks an ending of the story (its text is not read): it reports its end
// and completes at once.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class EndingAction : public PassThroughAction {
 public:
  explicit EndingAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
