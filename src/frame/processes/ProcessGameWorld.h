#pragma once
// The running story: stops the title music when it was playing and lets the
// story's task list run.
#include <functional>

#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessGameWorld : public ProcessBase {
 public:
  int ProcessType() const override;
  void OnEnter(std::any userData) override;
};

}  // namespace avg
