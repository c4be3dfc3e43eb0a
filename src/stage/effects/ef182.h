#pragma once
// A red flash, then a picture that fades out: items "alpha" and "blood".
#include "src/stage/effects/EffectBase.h"

namespace avg {

class ef182 : public EffectBase {
 public:
  TweenItems InitControl(engine::GameObject* root) override;
  TweenGroups InitTween() override;
};

}  // namespace avg
