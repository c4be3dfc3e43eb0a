#pragma once
// Removes every character from the stage. Made by the character manager's
// remove-all call it stands straight in the task list and reports to no
// batch; made by a script through ExecAction it is a batch member. The
// removal comes with the characters; until then it passes through.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class RoleDelAllAction : public PassThroughAction {
 public:
  explicit RoleDelAllAction(std::string_view text = {}, bool straight = false)
      : PassThroughAction(text), m_straight(straight) {}

 protected:
  bool ReportsEnd() const override { return !m_straight; }

 private:
  bool m_straight;
};

}  // namespace avg
