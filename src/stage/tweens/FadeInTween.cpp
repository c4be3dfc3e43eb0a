/*
 * Clears the mask over a layer by moving its alpha, then drops the layer's fade-out entry. Execute
 * relies on the base call to fill _target from GetTarget, which may first take away a covering
 * slide mask. The timed and the skipped path both end in OnFadeInComplete, and TweenDispose finds
 * the mask again by layer number, not through _target.
 */
#include "src/stage/tweens/FadeInTween.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "engine/tween/WidgetTweens.h"
#include "src/core/GameRegistry.h"
#include "src/stage/masks/FadeMaskPoolSystem.h"
#include "src/stage/masks/SlideMaskPoolSystem.h"
#include "src/stage/masks/UIFadeMask.h"

namespace avg {

namespace {

FadeMaskPoolSystem* FadeMasks() {
  return GameRegistry::Get<FadeMaskPoolSystem>();
}
SlideMaskPoolSystem* SlideMasks() {
  return GameRegistry::Get<SlideMaskPoolSystem>();
}

}  // namespace

engine::GameObject* FadeInTween::GetTarget() {
  FadeMaskPoolSystem* masks = FadeMasks();
  if (!masks) return nullptr;
  const int layer = LayerOf();
  // Asked before GetFadeMask, which makes a missing mask and would hide that the layer had none.
  if (!masks->HasFadeMask(layer)) {
    SlideMaskPoolSystem* slides = SlideMasks();
    if (engine::GameObject* slide = slides ? slides->GetCurSlideMask() : nullptr) {
      slides->RemoveSlideMask(slide->Parent());
      TweenRecord::RemoveSlide();
    }
  }
  return masks->GetFadeMask(layer);
}

void FadeInTween::Execute() {
  BaseTween::Execute();
  engine::GameObject* mask = _target.Get();
  engine::RawImage* image = UIFadeMask::ImageOf(mask);
  if (!image) {
    CannotStart(mask ? "its fade mask has no \"Image\" picture" : "no fade mask for its layer");
    return;
  }
  // The colour changes at once, the alpha over the time.
  engine::Color end = UIFadeMask::FadeColour(*image, _args->colorstr);
  image->SetColor(engine::Color(end.r, end.g, end.b, image->GetColor().a));
  end.a = _args->alpha;
  if (Skipping()) {
    image->SetColor(end);
    OnFadeInComplete();
    return;
  }
  Track(engine::WidgetTweens::Color(image, end, Time()).SetEase(EaseOf()), [this] { OnFadeInComplete(); });
}

void FadeInTween::Update(float time) {
  BaseTween::Update(time);
  if (isWait && TweenRecord::HasFadeOut(LayerOf())) {
    // Cleared first, so the next Update does not start the fade again.
    isWait = false;
    Execute();
  }
}

void FadeInTween::TweenDispose() {
  if (FadeMaskPoolSystem* masks = FadeMasks()) masks->RemoveFadeMask(LayerOf());
}

bool FadeInTween::OldExecute(Callback callback) {
  engine::GameObject* target = GetTarget();
  engine::RawImage* image = target ? target->GetComponent<engine::RawImage>() : nullptr;
  if (!image) {
    if (callback) callback();
    return true;
  }
  engine::Color end = image->GetColor();
  end.a = _args ? _args->alpha : 0;
  // The closure takes the layer by value and not this, so it does not need the tween object when
  // the fade ends.
  const int layer = LayerOf();
  engine::WidgetTweens::Color(image, end, Time()).SetEase(EaseOf()).OnComplete([layer, callback] {
    if (FadeMaskPoolSystem* masks = FadeMasks()) masks->RemoveFadeMask(layer);
    if (callback) callback();
  });
  return true;
}

void FadeInTween::OnFadeInComplete() {
  // The entry goes before the end is reported, so what follows in the batch finds the record
  // without it.
  TweenRecord::RemoveFadeOut(LayerOf());
  OnTweenComplete();
}

}  // namespace avg
