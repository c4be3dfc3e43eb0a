#pragma once
// An older cut-in command kept for its shape: nothing fills or reads its
// fields, and cut-ins are shown by CutInShowAction. When it runs it
// completes and reports its end like any batch member.
#include <string>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class CutinAction : public PassThroughAction {
 public:
  explicit CutinAction(std::string_view text = {}) : PassThroughAction(text) {}

  std::string Name;
  std::string Path;
  float posx = 0;
  float posy = 0;
};

}  // namespace avg
