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

  // The music player and the story's task list are not part of the game
  // yet; whoever provides them connects these.
  std::function<void(float fade)> stopBGM;  // stops the background music
  std::function<void()> startAction;        // unpauses the current task list
};

}  // namespace avg
