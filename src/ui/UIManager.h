#pragma once
// The older form loader (frame module, priority 40).
#include "src/frame/GameModule.h"

namespace avg {

class UIManager : public GameModule {
 public:
  int Priority() const override { return 40; }
  void OnDispose() override {}
  void Update(float, float) override {}
};

}  // namespace avg
