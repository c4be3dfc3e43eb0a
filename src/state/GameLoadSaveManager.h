#pragma once
// The older save records (frame module).
#include "src/core/GameModule.h"

namespace avg {

class GameLoadSaveManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}
};

}  // namespace avg
