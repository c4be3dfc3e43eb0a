#pragma once
// Places the centre text on the centring grid ("ax", "bx").
// Its own work comes with its subsystem; until then it passes through the
// task list: it completes and reports its end as soon as it runs.
#include <string_view>

#include "src/story/PassThroughAction.h"

namespace avg {

class TextCenterAction : public PassThroughAction {
 public:
  explicit TextCenterAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
