#pragma once
// Switches the screen colour mode from its argument text ("mode:gray",
// "mode:brown", "mode:normal", matched exactly) and keeps it in the
// stage-state record under ScreenRender, so that a loaded save shows the
// same mode: gray and brown record the command's text, normal removes the
// entry. Any other mode word shows the normal picture and removes the entry
// too, so a load never shows a mode the player did not see. A text without
// "mode" changes nothing. The command completes and reports as it runs.
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class SetDisplayColorAction : public ActionBase {
 public:
  explicit SetDisplayColorAction(std::string_view text = {});

  void Do() override;
};

}  // namespace avg
