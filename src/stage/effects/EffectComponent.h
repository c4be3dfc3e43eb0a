#pragma once
// Holds the effect roots (component on "GameComponents").
#include "engine/core/Component.h"

namespace avg {

class EffectComponent : public engine::Component {};

}  // namespace avg
