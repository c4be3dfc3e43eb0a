#pragma once
// Tween id 11: a cut-in group's picture fades to the command's alpha over
// its time (the command's easing), then the back canvas's layer group is
// raised. The group's record carries the target alpha from the moment the
// fade starts, so a save taken during the fade rebuilds the cut-in as it
// will end; the end writes it again. In the skip modes the alpha is set at
// once. The target is the group's object, drawn from the pool when the
// group has none; an object without its "Role" picture ends at once (logged).
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class CutInAlphaTween : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;

 private:
  void Record() const;
};

}  // namespace avg
