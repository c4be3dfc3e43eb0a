#pragma once
// A choice in the task list: it takes a sequence number when it enters the
// list, shared with the dialogue lines of its story function, and makes the
// last line of its batch the question. The choice form does not exist yet:
// until it does, the choice completes and reports its end as soon as it runs.
#include "src/story/ActionBase.h"

namespace avg {

class SelectFunctionAction : public ActionBase {
 public:
  void Do() override {
    state = ActionState::Complete;
    ReportEnd();
  }
};

}  // namespace avg
