#pragma once
// Brings back the forms set aside by a freeze (a gallery replay sets the
// title's forms aside) and lifts the menu restriction that came with it;
// it completes at once and, when it is a batch member, reports its end
// once. Scripts cannot make it by class name (it takes no text); code that
// places it straight into the task list says so, and then it reports to no
// batch.
#include "src/story/commands/PassThroughAction.h"

namespace avg {

class UIUnFreezeAction : public PassThroughAction {
 public:
  explicit UIUnFreezeAction(bool batched = true) : m_batched(batched) {}

  void Do() override;

 protected:
  bool ReportsEnd() const override { return m_batched; }

 private:
  bool m_batched;
};

}  // namespace avg
