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
  // Replaces unpausing the story module's task list (tests).
  std::function<void()> startAction;
};

}  // namespace avg
