/*
 * Moves a large mask across the stage, onto it for a slide-out and off it for a slide-in. Each
 * Execute picks the layout for its direction, has Prepare place the mask at the start, then takes
 * the root to the end point over time or at once. The two meet in the pool's current slide mask:
 * what a slide-out leaves resting is what a later slide-in's GetTarget picks up. Their completions
 * add and remove the same record entry before they report the end.
 */
#include "src/stage/tweens/SlideTween.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "engine/input/Screen.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/Log.h"
#include "src/core/AppEngine.h"
#include "src/core/GameRegistry.h"
#include "src/stage/masks/FadeMaskPoolSystem.h"
#include "src/stage/masks/SlideMaskPoolSystem.h"
#include "src/stage/masks/UISlideMask.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

namespace {

SlideMaskPoolSystem* SlideMasks() {
  return GameRegistry::Get<SlideMaskPoolSystem>();
}
FadeMaskPoolSystem* FadeMasks() {
  return GameRegistry::Get<FadeMaskPoolSystem>();
}

// A slide mask under the layer's node; none without one.
engine::GameObject* NewMask(int layer) {
  SlideMaskPoolSystem* slides = SlideMasks();
  engine::GameObject* parent = TweenStage::Layer(layer);
  if (!slides || !parent) return nullptr;
  return slides->GetSlideMask(parent);
}

// Lays the mask out and moves it: at once in the skip modes, else as a
// library tween of the root. False when the target has no picture.
struct Slide {
  engine::GameObject* image = nullptr;
  engine::GameObject* root = nullptr;
  engine::RawImage* picture = nullptr;
};

// Only lays the mask out; the caller moves the returned root to layout.to. A null picture in the
// result means that nothing was changed and there is nothing to move.
Slide Prepare(engine::GameObject* target, const TweenArgs& args, const SlideLayout& layout) {
  Slide slide;
  slide.image = target;
  slide.picture = target ? target->GetComponent<engine::RawImage>() : nullptr;
  if (!slide.picture) return slide;
  slide.root = target->Parent() ? target->Parent() : target;
  // Without a readable colour the picture keeps the one it has, so a slide-in that picks up a
  // resting mask leaves it in the slide-out's colour.
  if (!args.colorstr.empty()) {
    if (std::optional<engine::Color> c = AVGUtils::tryHex2color(args.colorstr, 1)) slide.picture->SetColor(*c);
    else
      Log::Plain::Error(engine::Format("Slide mask: \"{0}\" is no colour (#RRGGBB); the mask keeps its own",
                                       args.colorstr));
  }
  slide.root->SetAnchoredPosition(layout.from);
  slide.image->SetAnchoredPosition({0, 0});
  slide.image->SetSizeDelta(layout.size);
  slide.image->SetEuler({0, 0, layout.angle});
  return slide;
}

}  // namespace

// Positions count from the stage's centre. Right with w = 1000: the 2000 wide image starts at
// -1500, spanning -2500 to -500, just off the left edge, and rests at 500, spanning -500 to 1500,
// over the whole width. Up and Down turn the image a quarter, so its 2 * w length lies along the
// travel.
SlideLayout SlideOutTween::Layout(TweenDirection dir, float w) {
  switch (dir) {
    case TweenDirection::Up: return {{2 * w, w}, 90, {0, -1.5f * w}, {0, 0.5f * w}};
    case TweenDirection::Right: return {{2 * w, w}, 0, {-1.5f * w, 0}, {0.5f * w, 0}};
    case TweenDirection::Down: return {{2 * w, w}, -90, {0, 1.5f * w}, {0, -0.5f * w}};
    case TweenDirection::Left: return {{2 * w, w}, 180, {1.5f * w, 0}, {-0.5f * w, 0}};
    default: return {};
  }
}

// Starts covering the stage and stops just outside it. Up with w = 1000 and h = 600: the image,
// turned, is 1200 tall; at -300 it spans -900 to 300, at 900 it spans 300 to 1500, above the top
// edge at 300. The angles are half a turn from the slide-out's, so the picture edge that leads on
// the way in trails on the way out.
SlideLayout SlideInTween::Layout(TweenDirection dir, float w, float h) {
  switch (dir) {
    case TweenDirection::Up: return {{2 * h, w}, -90, {0, -0.5f * h}, {0, 1.5f * h}};
    case TweenDirection::Right: return {{2 * w, h}, 180, {-0.5f * w, 0}, {1.5f * w, 0}};
    case TweenDirection::Down: return {{2 * h, w}, 90, {0, 0.5f * h}, {0, -1.5f * h}};
    case TweenDirection::Left: return {{2 * w, h}, 0, {0.5f * w, 0}, {-1.5f * w, 0}};
    default: return {};
  }
}

engine::GameObject* SlideOutTween::GetTarget() { return NewMask(LayerOf()); }

void SlideOutTween::Execute() {
  BaseTween::Execute();
  const SlideLayout layout =
      Layout(_args->tweendir, static_cast<float>(GameSystemDefine::SCREEN_WIDTH()));
  Slide slide = Prepare(_target.Get(), *_args, layout);
  if (!slide.picture) {
    CannotStart(_target ? "its slide mask has no picture" : "no slide mask for its layer");
    return;
  }
  // The layer group goes on top before the slide ends, in every mode, so the
  // record lists the layer order and the slide in the same order whether the
  // slide ran over its time or at once.
  TweenStage::RaiseLayerGroup();
  if (Skipping()) {
    slide.root->SetAnchoredPosition(layout.to);
    OnSlideOutTweenComplete();
  } else {
    Track(engine::Tween::MoveAnchored(slide.root, layout.to, Time()).SetEase(EaseOf()),
          [this] { OnSlideOutTweenComplete(); });
  }
}

void SlideOutTween::OnSlideOutTweenComplete() {
  TweenRecord::AddSlide(_actionargs);
  OnTweenComplete();
}

engine::GameObject* SlideInTween::GetTarget() {
  SlideMaskPoolSystem* slides = SlideMasks();
  // The current mask is taken whatever layer it lies under; the command's layer counts only when
  // there is none.
  if (engine::GameObject* current = slides ? slides->GetCurSlideMask() : nullptr) return current;
  const int layer = LayerOf();
  if (FadeMaskPoolSystem* fades = FadeMasks()) fades->RemoveFadeMask(layer);
  TweenRecord::RemoveFadeOut(layer);
  return NewMask(layer);
}

void SlideInTween::Execute() {
  BaseTween::Execute();
  const SlideLayout layout = Layout(_args->tweendir, static_cast<float>(GameSystemDefine::SCREEN_WIDTH()),
                                    static_cast<float>(GameSystemDefine::SCREEN_HEIGHT()));
  // Taken before anything below can end the tween, because TweenDispose returns the mask to the
  // pool by this root.
  if (engine::GameObject* target = _target.Get())
    m_root = engine::Ref<engine::GameObject>(target->Parent() ? target->Parent() : target);
  Slide slide = Prepare(_target.Get(), *_args, layout);
  if (!slide.picture) {
    CannotStart(_target ? "its slide mask has no picture" : "no slide mask for its layer");
    return;
  }
  if (Skipping()) {
    slide.root->SetAnchoredPosition(layout.to);
    OnSlideInTweenComplete();
    return;
  }
  Track(engine::Tween::MoveAnchored(slide.root, layout.to, Time()).SetEase(EaseOf()),
        [this] { OnSlideInTweenComplete(); });
}

bool SlideInTween::OldExecute(Callback callback) {
  if (!_target) _target = GetTarget();
  engine::GameObject* image = _target.Get();
  if (!image || !image->GetComponent<engine::RawImage>() || !_args) return true;
  const SlideLayout layout = Layout(_args->tweendir, static_cast<float>(engine::Screen::Width()),
                                    static_cast<float>(engine::Screen::Height()));
  image->SetSizeDelta(layout.size);
  image->SetEuler({0, 0, layout.angle});
  image->SetAnchoredPosition(layout.from);
  // The mask's root: the image's parent, or the image itself when it is a
  // bare root (never the layer node it sits in).
  engine::Ref<engine::GameObject> root(image->GetComponent<UISlideMask>() ? image : image->Parent());
  engine::Tween move = engine::Tween::MoveAnchored(image, layout.to, Time()).SetEase(EaseOf());
  // The closure holds the root and the callback, not this. The SlideTween entry stays in the
  // record on this path.
  move.OnComplete([root, callback = std::move(callback)] {
    if (SlideMaskPoolSystem* slides = SlideMasks()) slides->RemoveSlideMask(root.Get());
    if (callback) callback();
  });
  HoldOldTween(move);
  return true;
}

void SlideInTween::TweenDispose() {
  if (SlideMaskPoolSystem* slides = SlideMasks()) slides->RemoveSlideMask(m_root.Get());
}

void SlideInTween::OnSlideInTweenComplete() {
  TweenRecord::RemoveSlide();
  OnTweenComplete();
}

}  // namespace avg
