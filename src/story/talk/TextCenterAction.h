#pragma once
// Places the centre text on the centring grid ("ax" columns, "bx" row) and
// records it in the stage state. Without both integers nothing changes;
// the command still completes.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class TextCenterAction : public PassThroughAction {
 public:
  explicit TextCenterAction(std::string_view text = {}) : PassThroughAction(text) {}
  void Do() override;
};

}  // namespace avg
