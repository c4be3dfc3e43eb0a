#pragma once
// Asks the player for the protagonist's name. It completes when it runs and
// opens the name input; its batch stays open until a name is confirmed
// there (NameInputSystem reports the end then).
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class NameInputAction : public ActionBase {
 public:
  // The argument text is not used.
  explicit NameInputAction(std::string_view = {}) {}
  void Do() override;
};

}  // namespace avg
