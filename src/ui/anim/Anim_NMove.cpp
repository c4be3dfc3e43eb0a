/*
 * Adds one positional tween to the sequence built by Anim_NBase. The position flags and both
 * points are bundled into AnimMoves::Settings, the same form Anim_Move uses, while the delay and
 * completion event stay on the sequence.
 */
#include "src/ui/anim/Anim_NMove.h"

#include "engine/core/GameObject.h"
#include "src/ui/anim/AnimMoves.h"

namespace avg {

void Anim_NMove::LoadFields(const engine::TemplateFields& f) {
  Anim_NBase::LoadFields(f);
  bUseWorldPos = f.Bool("bUseWorldPos", bUseWorldPos);
  bUseStartPos = f.Bool("bUseStartPos", bUseStartPos);
  bMoveOffset = f.Bool("bMoveOffset", bMoveOffset);
  StartPos = f.GetVec3("StartPos", StartPos);
  EndPos = f.GetVec3("EndPos", EndPos);
}

void Anim_NMove::AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) {
  AnimMoves::Settings s{bUseWorldPos, bUseStartPos, bMoveOffset, StartPos, EndPos};
  seq.Append(AnimMoves::Move(*trans, s, duration).SetEase(easeType));
}

}  // namespace avg
