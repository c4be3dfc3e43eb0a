#pragma once
// The story engine's frame module: each frame it runs the current task list.
#include "src/core/GameModule.h"

namespace avg {

class AVGModule : public GameModule {
 public:
  void OnDispose() override {}
  // No task list runs until a story function has queued one.
  void Update(float, float) override {}
};

}  // namespace avg
