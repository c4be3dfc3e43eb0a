#pragma once
// Tween id 13: a cut-in group fades to the command's alpha (0 unless the
// command says otherwise) over its time and then leaves the stage: its
// object goes back to the pool, its record, picture loader and bundle count
// are dropped. The stage-state entry goes when the fade starts, so a save
// taken during the fade rebuilds the stage as it will end. A group without
// a record ends at once and touches nothing (logged); one whose object has
// no "Role" picture leaves at once (logged). In the skip modes it leaves at
// once.
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class CutInDelTween : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;

  bool isCutInContains = false;
};

}  // namespace avg
