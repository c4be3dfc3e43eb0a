/*
 * Moves and resizes the current background with two library tweens that run side by side, and
 * reports once both have ended. GetTarget notes the background's seed, so TweenDispose updates the
 * record of the background that was moved even if another has become current since. The record
 * takes the node's position and size as they stand at the end.
 */
#include "src/stage/tweens/BGTween.h"

#include "engine/canvas/RawImage.h"
#include "engine/tween/Tween.h"
#include "src/core/GameRegistry.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/StageActions.h"

namespace avg {

engine::GameObject* BGTween::GetTarget() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  BGManager* bg = canvas ? canvas->BgMgr() : nullptr;
  if (!bg) return nullptr;
  _bgseed = bg->CurBGSeed;
  return bg->GetImgTransfByName(_bgseed);
}

void BGTween::Execute() {
  BaseTween::Execute();
  engine::GameObject* target = _target.Get();
  if (!target) {
    CannotStart("no background to move");
    return;
  }
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  BGManager* bg = canvas ? canvas->BgMgr() : nullptr;
  // The shown size of the picture is the base the scale applies to.
  const engine::Vec2 size = target->SizeDelta();
  // The end point is absolute, offset by the manager's position and not by the node's own: x 100
  // with PosX 20 ends at 120.
  const engine::Vec3 endPos{_args->x + (bg ? bg->PosX : 0), _args->y + (bg ? bg->PosY : 0), 0};
  // Scale 0 counts as 1 and keeps the size; 0.5 turns 800x600 into 400x300.
  const float scale = _args->scale == 0 ? 1.0f : _args->scale;
  const engine::Vec2 endSize{size.x * scale, size.y * scale};
  if (Skipping()) {
    target->SetLocalPosition(endPos);
    target->SetSizeDelta(endSize);
    OnTweenComplete();
    return;
  }
  engine::Tween move = engine::Tween::MoveLocal(target, endPos, _args->Time);
  move.SetEase(EaseOf());
  Track(move, [this] { OnTweenComplete(); });
  engine::Tween resize = engine::Tween::ResizeRect(target, endSize, _args->Time);
  resize.SetEase(EaseOf());
  Track(resize, [this] { OnTweenComplete(); });
}

void BGTween::TweenDispose() {
  engine::GameObject* target = _target.Get();
  if (!target || _bgseed < 0) return;
  const std::string text = StageRecord::GetBG(_bgseed);
  BGActionArgs record;
  // A background without a readable record is left unrecorded.
  if (text.empty() || !record.StrToParam(text)) return;
  const engine::Vec3 pos = target->LocalPosition();
  const engine::Vec2 size = target->SizeDelta();
  record.PosX = pos.x;
  record.PosY = pos.y;
  record.Width = size.x;
  record.Height = size.y;
  record.Size = 1;  // the size written is the shown size
  StageRecord::AddBG(_bgseed, record.ToString());
}

}  // namespace avg
