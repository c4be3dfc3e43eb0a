#pragma once
// Puts the back canvas where a save recorded the main camera.
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class MainCameraRecordAction : public PassThroughAction {
 public:
  explicit MainCameraRecordAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
