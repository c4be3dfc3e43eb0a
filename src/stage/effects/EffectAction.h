#pragma once
// Plays a stage effect.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class EffectAction : public PassThroughAction {
 public:
  explicit EffectAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
