#pragma once
// The last step of a loaded save's rebuilt stage: the stage, kept out of
// sight while its commands ran (BackCanvasComponent::HideUntilRestored), is
// shown whole. A member of the rebuilt batch like the commands before it.
#include <memory>

#include "src/story/runner/ActionBase.h"

namespace avg {

class StageRestoredAction : public ActionBase {
 public:
  explicit StageRestoredAction(int hold);

  // Hides the stage now and gives the step that shows it again; none when
  // there is no stage to hide.
  static std::unique_ptr<StageRestoredAction> HideStage();

  void Do() override;

  int hold = 0;
};

}  // namespace avg
