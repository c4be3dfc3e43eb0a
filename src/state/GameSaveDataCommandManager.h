#pragma once
// The stage-state record (frame module).
#include "src/core/GameModule.h"

namespace avg {

class GameSaveDataCommandManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}
};

}  // namespace avg
