#pragma once
// Four slashes with a red flash before each, then faded out one after the
// other, overlapping: items "b1" to "b4" (turned to their slash angles when
// found) and "a" (the flash).
#include "src/stage/effects/EffectBase.h"

namespace avg {

class ef178 : public EffectBase {
 public:
  TweenItems InitControl(engine::GameObject* root) override;
  TweenGroups InitTween() override;
};

}  // namespace avg
