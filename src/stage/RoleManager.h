#pragma once
// The characters on stage (frame module, nothing per frame).
#include "src/core/GameModule.h"

namespace avg {

class RoleManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}
  // Fills the emotion map from the role-emotion table (empty while no table is loaded).
  void InitEmotionData() {}
  // Releases every shown character and returns its object to the pool
  // (none are shown before the character commands exist).
  void ClearAllRole() {}
};

}  // namespace avg
