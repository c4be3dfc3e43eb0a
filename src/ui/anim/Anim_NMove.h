#pragma once
// Moves the target to EndPos (or by it, with bMoveOffset): its world
// position, else its anchored position when it has a rect, else its local
// position; with bUseStartPos it is first placed at StartPos the same way.
#include "src/ui/anim/Anim_NBase.h"

namespace avg {

class Anim_NMove : public Anim_NBase {
 public:
  bool bUseWorldPos = false;
  bool bUseStartPos = false;
  bool bMoveOffset = false;
  engine::Vec3 StartPos{};
  engine::Vec3 EndPos{};
  void LoadFields(const engine::TemplateFields& fields) override;

 protected:
  void AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) override;
  TweldoHelper::ETweenType TweenType() const override { return TweldoHelper::ETweenType::ETT_Move; }
};

}  // namespace avg
