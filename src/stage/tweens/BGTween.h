#pragma once
// Tween id 10: the current background moves to (X, Y) and scales its shown
// size by "scale" over the tween's time with its easing (at once in the skip
// modes); its record then carries the new position and size.
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class BGTween : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;

 private:
  int _bgseed = -1;
};

}  // namespace avg
