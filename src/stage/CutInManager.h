#pragma once
// The cut-ins (frame module, nothing per frame).
#include "src/core/GameModule.h"

namespace avg {

class CutInManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}
  // Fills the cut-in map from the cut-in table (empty while no table is loaded).
  void InitData() {}
  // Forgets every cut-in and returns its object to the pool (none are shown
  // before the cut-in commands exist).
  void ClearAllCutIn() {}
};

}  // namespace avg
