#pragma once
// Tween id 12: a cut-in group's object moves to the command's x and y over
// its time (the command's easing). x and y are in the record's terms, like
// a show's position: the object stands at (x, y + 106) under its layer, as
// placing puts it, so a moved cut-in replays where it was. The record
// carries the target from the start of the move (a save taken during it
// rebuilds the end) and again at its end. In the skip modes the object is
// put there at once. The target is the group's object, drawn from the pool
// when the group has none.
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class CutInPosTween : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;

 private:
  void Record() const;
};

}  // namespace avg
