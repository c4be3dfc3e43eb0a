#pragma once
// The scripted tween effects by name: "ev13010", "ef146", "ef178" and
// "ef182"; any other name gives none.
#include <memory>
#include <string_view>

#include "src/stage/effects/EffectBase.h"

namespace avg {

class EffectFactory {
 public:
  static std::unique_ptr<EffectBase> GetEffect(std::string_view effname);
};

}  // namespace avg
