#pragma once
// The launch step of the flow: entering only keeps its data. It is never
// registered with the process manager.
#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessLaunch : public ProcessBase {
 public:
  int ProcessType() const override;
  bool IsAutoDestroy() const override { return true; }
};

}  // namespace avg
