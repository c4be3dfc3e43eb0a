#pragma once
// The camera parameters of a batch. It does its work when it is made, so
// the batch leaves it out when it closes (no member, no report). The camera
// moves come with the stage cameras.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class CameraBatchTween : public PassThroughAction {
 public:
  explicit CameraBatchTween(std::string_view text = {}) : PassThroughAction(text) {}
  bool IsBatchMember() const override { return false; }
};

}  // namespace avg
