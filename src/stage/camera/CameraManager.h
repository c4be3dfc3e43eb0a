#pragma once
// The stage cameras (frame module); each frame raises its draw event with
// the scaled frame time.
#include <functional>
#include <vector>

#include "src/core/GameModule.h"

namespace avg {

class CameraManager : public GameModule {
 public:
  std::vector<std::function<void(float)>> draw;

  void OnDispose() override {}
  void Update(float delayTime, float) override {
    // Copied: a handler may add or remove handlers.
    auto handlers = draw;
    for (auto& h : handlers)
      if (h) h(delayTime);
  }
};

}  // namespace avg
