#include "src/stage/tweens/FadeOutTween.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "engine/tween/WidgetTweens.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/GameRegistry.h"
#include "src/stage/masks/FadeMaskPoolSystem.h"
#include "src/stage/masks/UIFadeMask.h"

namespace avg {

namespace {

FadeMaskPoolSystem* FadeMasks() {
  return GameRegistry::Get<FadeMaskPoolSystem>();
}

}  // namespace

engine::GameObject* FadeOutTween::GetTarget() {
  FadeMaskPoolSystem* masks = FadeMasks();
  return masks ? masks->GetFadeMask(LayerOf()) : nullptr;
}

void FadeOutTween::Execute() {
  BaseTween::Execute();
  engine::GameObject* mask = _target.Get();
  engine::RawImage* image = UIFadeMask::ImageOf(mask);
  if (!image) {
    CannotStart(mask ? "its fade mask has no \"Image\" picture" : "no fade mask for its layer");
    return;
  }
  // The mask takes its colour at once and only its alpha moves: a mask back
  // from the pool is white, and a colour tween from there would pass through
  // grey and lighten the stage before it darkens it.
  engine::Color end = UIFadeMask::FadeColour(*image, _args->colorstr);
  image->SetColor(engine::Color(end.r, end.g, end.b, 0));
  end.a = _args->alpha;

  // A zoomed-out stage would show the mask's edges: it grows to cover.
  const engine::Vec3 scale = TweenStage::CanvasScale();
  if (scale.x < 1 && scale.y < 1 && scale.x > 0 && scale.y > 0)
    mask->SetSizeDelta({static_cast<float>(GameSystemDefine::SCREEN_WIDTH()) / scale.x,
                        static_cast<float>(GameSystemDefine::SCREEN_HEIGHT()) / scale.y});

  // The layer group goes on top first, in every mode (as the slide-out does).
  TweenStage::RaiseLayerGroup();
  if (Skipping()) {
    image->SetColor(end);
    OnFadeOutComplete();
  } else {
    Track(engine::WidgetTweens::Color(image, end, Time()).SetEase(EaseOf()), [this] { OnFadeOutComplete(); });
  }
}

void FadeOutTween::OnFadeOutComplete() {
  TweenRecord::AddFadeOut(LayerOf(), _actionargs);
  OnTweenComplete();
}

}  // namespace avg
