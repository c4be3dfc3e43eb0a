#pragma once
// Moves the background camera's show arguments on (the current ones become the
// previous ones, the current ones are cleared), as a batch holding a
// background command does when it starts. Nothing in the stage makes it;
// scripts may. It completes at once and, as a batch member must, reports.
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class ForwardBGArgsAction : public ActionBase {
 public:
  explicit ForwardBGArgsAction(std::string_view text = {}) { args = std::string(text); }

  void Do() override;
};

}  // namespace avg
