/*
 * Fades a cut-in picture by its group name, taken from the pool object found under RoleName.
 * Execute writes the target alpha into the group's record before it sets or fades the picture, and
 * TweenDispose writes it again.
 */
#include "src/stage/cutins/CutInAlphaTween.h"

#include "engine/tween/Tween.h"
#include "src/stage/cutins/CutInStage.h"

namespace avg {

engine::GameObject* CutInAlphaTween::GetTarget() {
  CutInPoolSystem* pool = cutin::Pool();
  return pool && _args ? pool->GetCutInObj(_args->RoleName) : nullptr;
}

void CutInAlphaTween::Execute() {
  BaseTween::Execute();
  engine::RawImage* img = cutin::Picture(_target.Get());
  if (!img) {
    CannotStart(_target ? "the cut-in object has no \"Role\" picture" : "no cut-in object");
    return;
  }
  const float alpha = _args->alpha;
  Record();
  if (Skipping()) {
    img->SetAlpha(alpha);
    OnTweenComplete();
  } else {
    Track(RawImageFade(img, alpha), [this] { OnTweenComplete(); });
  }
  // Runs in the same call that starts the fade, not at its end; without a picture the early return
  // skips it.
  TweenStage::RaiseLayerGroup();
}

void CutInAlphaTween::Record() const {
  const float alpha = _args->alpha;
  cutin::Rewrite(_args->RoleName, [alpha](CutInArgs& a) { a.Alpha = alpha; });
}

void CutInAlphaTween::TweenDispose() {
  if (_args) Record();
}

}  // namespace avg
