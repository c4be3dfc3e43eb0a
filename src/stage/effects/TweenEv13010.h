#pragma once
// The scripted effect "ev13010": three groups on two pictures, "rimg1" and
// "rimg2": jumps and glides, fades, a red tint and three short shakes. Its
// controls are every direct child of the effect node by name, and the front
// camera as "cam".
#include <cstdint>

#include "src/stage/effects/EffectBase.h"

namespace avg {

class TweenEv13010 : public EffectBase {
 public:
  TweenItems InitControl(engine::GameObject* root) override;
  TweenGroups InitTween() override;

  std::int32_t z = 0;  // the z of the first group's positions
};

}  // namespace avg
