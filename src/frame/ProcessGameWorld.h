#pragma once
// The running story: stops the title music when it was playing and lets the
// story's task list run.
#include <functional>

#include "src/frame/ProcessBase.h"

namespace avg {

class ProcessGameWorld : public ProcessBase {
 public:
  int ProcessType() const override;
  void OnEnter(std::any userData) override;

  // Replaces stopping the background music (tests).
  std::function<void(float fade)> stopBGM;
  // Unpauses the current task list. The story module is not part of the
  // game yet; whoever provides it connects this.
  std::function<void()> startAction;
};

}  // namespace avg
