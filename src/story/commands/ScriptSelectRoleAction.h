#pragma once
// The role selection asked for from a story (Helper.OpenSelectRoleView).
// No role-selection screen is connected to the story yet, so it shows
// nothing: it reports its end once when it runs and completes, and the
// batch holding it goes on.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class ScriptSelectRoleAction : public PassThroughAction {
 public:
  explicit ScriptSelectRoleAction(std::string_view text = {}) : PassThroughAction(text) {}
};

}  // namespace avg
