#pragma once
// Names the story function ("func") and script ("path") the end of this function jumps to.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class JumpToFunctionInFile : public PassThroughAction {
 public:
  explicit JumpToFunctionInFile(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
