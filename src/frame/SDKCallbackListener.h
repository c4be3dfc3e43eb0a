#pragma once
// Receives the publisher SDK's answers on the registry's object.
#include "engine/core/Component.h"

namespace avg {

class SDKCallbackListener : public engine::Component {};

}  // namespace avg
