#pragma once
// Tween id 1: fades a character's body, eyes and mouth to the command's
// alpha over its time, each keeping its own red, green and blue, and
// brings the stage's layer group to the top. The reached alpha goes into
// the record and its stage-state entry when the fade starts (so a save
// taken during a character's entrance rebuilds it visible) and again when
// it ends. In the skip modes the pictures take the alpha at once.
//
// A fade for a name without a record on stage is logged and ends at once,
// and draws no object from the pool.
#include "src/stage/tweens/BaseTween.h"
#include "src/stage/characters/RoleEmoArgs.h"

namespace avg {

class RoleAlphaTween : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;

 private:
  void Write() const;

  RoleEmoArgsPtr _record;
};

}  // namespace avg
