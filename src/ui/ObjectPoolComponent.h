#pragma once
// The display-object pools (component on "GameComponents"); its pools sit
// under the root's "GameObjectPool".
#include "engine/core/Component.h"

namespace avg {

class ObjectPoolComponent : public engine::Component {};

}  // namespace avg
