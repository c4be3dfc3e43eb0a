#pragma once
// A picture shown large with a white flash over the whole screen, for one
// second: items "ev13020_1" (key "ev1"), "ev13020_2" ("ev2", never driven)
// and "Fade" ("fade").
#include "src/stage/effects/EffectBase.h"

namespace avg {

class ef146 : public EffectBase {
 public:
  TweenItems InitControl(engine::GameObject* root) override;
  TweenGroups InitTween() override;
};

}  // namespace avg
