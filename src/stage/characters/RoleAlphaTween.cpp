/*
 * Writes the target alpha into the character's record, then fades the body, eyes and mouth with
 * one tracked fade each. When skipping, or with no fade to wait for, Execute finishes the command
 * itself.
 */
#include "src/stage/characters/RoleAlphaTween.h"

#include "engine/core/Format.h"
#include "engine/tween/Tween.h"
#include "src/stage/characters/RoleAnim.h"
#include "src/stage/characters/RolePosTween.h"

namespace avg {

engine::GameObject* RoleAlphaTween::GetTarget() { return RoleTweenStage::Object(_args ? _args->RoleName : ""); }

void RoleAlphaTween::Execute() {
  _record = RoleTweenStage::Record(_args ? _args->RoleName : "");
  BaseTween::Execute();
  engine::GameObject* target = _target.Get();
  RoleAnim* anim = RoleAnim::Of(target);
  if (!_record || !anim) {
    // Without a record Write does nothing, so a later TweenDispose leaves the stage state
    // untouched.
    _record = nullptr;
    CannotStart(engine::Format("no character \"{0}\" on stage to fade", _args ? _args->RoleName : ""));
    return;
  }
  const float alpha = _args->alpha;
  Write();
  TweenStage::RaiseLayerGroup();
  const bool skipping = Skipping();
  for (engine::RawImage* img : {anim->BodyImg(), anim->EyeImg(), anim->MouthImg()}) {
    if (!img) continue;
    if (skipping) {
      img->SetAlpha(alpha);
      continue;
    }
    Track(RawImageFade(img, alpha), [this] { OnTweenComplete(); });
  }
  // With no fade counted, none would ever call OnTweenComplete, and the command would not end.
  if (skipping || m_FuncCount <= 0) {
    isExecute = true;
    OnTweenComplete();
  }
}

void RoleAlphaTween::Write() const {
  if (!_record) return;
  _record->Alpha = _args->alpha;
  RoleTweenStage::Keep(_args->RoleName, _record);
}

void RoleAlphaTween::TweenDispose() { Write(); }

}  // namespace avg
