#pragma once
// Requests the screen shake described by the set-shake commands before it
// (Helper.ShakeTween, made without arguments). The shake comes with the
// shake system; until then the command passes through.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class ShakeTween : public PassThroughAction {
 public:
  explicit ShakeTween(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
