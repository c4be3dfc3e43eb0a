/*
 * Moves a group's object to the command's target, and writes that target into the group's record
 * before any motion starts, so skipped and animated moves leave the same position there.
 */
#include "src/stage/cutins/CutInPosTween.h"

#include "engine/tween/Tween.h"
#include "src/stage/cutins/CutInShowAction.h"
#include "src/stage/cutins/CutInStage.h"

namespace avg {

engine::GameObject* CutInPosTween::GetTarget() {
  CutInPoolSystem* pool = cutin::Pool();
  return pool && _args ? pool->GetCutInObj(_args->RoleName) : nullptr;
}

void CutInPosTween::Execute() {
  BaseTween::Execute();
  engine::GameObject* target = _target.Get();
  if (!target) {
    CannotStart("no cut-in object");
    return;
  }
  // The lift goes on the object only: with y 40 it moves to 146 while the record keeps 40. The
  // object's own z is kept.
  const engine::Vec3 end{_args->x, _args->y + CutInShowAction::LiftY, target->LocalPosition().z};
  Record();
  if (Skipping()) {
    target->SetLocalPosition(end);
    OnTweenComplete();
    return;
  }
  engine::Tween move = engine::Tween::MoveLocal(target, end, _args->Time);
  move.SetEase(EaseOf());
  Track(move, [this] { OnTweenComplete(); });
}

void CutInPosTween::Record() const {
  const float x = _args->x, y = _args->y;
  cutin::Rewrite(_args->RoleName, [x, y](CutInArgs& a) {
    a.PosX = x;
    a.PosY = y;
  });
}

void CutInPosTween::TweenDispose() {
  if (_args) Record();
}

}  // namespace avg
