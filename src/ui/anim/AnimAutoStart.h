#pragma once
// The start of the stand-alone animations before their first frame: at once,
// or after `invokeTime` seconds when that is positive.
#include <functional>

#include "engine/core/Component.h"

namespace avg {

inline void AnimAutoStart(engine::Component& host, float invokeTime, std::function<void()> run) {
  if (invokeTime > 0) {
    host.Invoke(std::move(run), invokeTime);
  } else {
    run();
  }
}

}  // namespace avg
