#pragma once
// Stops music, a sound effect or a loop sound.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class StopSoundAction : public PassThroughAction {
 public:
  explicit StopSoundAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
