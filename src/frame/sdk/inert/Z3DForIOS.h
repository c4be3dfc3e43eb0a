#pragma once
// The older bridge's iOS component; it does nothing.
#include "engine/core/Component.h"

namespace avg {

class Z3DForIOS : public engine::Component {};

}  // namespace avg
