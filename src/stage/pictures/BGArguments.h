#pragma once
// A scene component a background object may carry; it holds nothing and
// does nothing when it starts or each frame (the background's state is its
// record, BGActionArgs). It leaves the engine's hooks alone, so it is on no
// per-frame list.
#include "engine/core/Component.h"

namespace avg {

class BGArguments : public engine::Component {};

}  // namespace avg
