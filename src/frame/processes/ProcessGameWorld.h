#pragma once
// The running story: stops the title music when it was playing and lets the
// story's task list run. Leaving it writes the line-by-line progress that
// still waits for its coalesced write.
#include <functional>

#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessGameWorld : public ProcessBase {
 public:
  int ProcessType() const override;
  void OnEnter(std::any userData) override;
  std::any OnDispose() override;
};

}  // namespace avg
