#pragma once
// Tween id 2: fades a character out while sliding it sideways by the
// command's x offset (OffX), then removes it: the object goes back to the
// pool, the record and its stage-state entry are forgotten and its pictures
// and bundle uses are released. The stage-state entry goes when the removal
// starts, so a save taken during it does not bring the character back. In
// the skip modes the character is gone and released at once. A removal for
// a name without a record ends at once, changes nothing and draws no object.
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class RoleDelTween : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;

  // Whether a record existed when the target was looked up.
  bool IsRoleContains() const { return isRoleContains; }

 private:
  bool isRoleContains = false;
};

}  // namespace avg
