#pragma once
// Plays the voice of a line ("filename", "acbname", "roleid", "id").
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class PlayVoiceAction : public PassThroughAction {
 public:
  explicit PlayVoiceAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
