#pragma once
// The two slides (tweens 7 and 6): a large coloured mask travels across the
// stage on one layer. A slide-out brings a new mask in to rest covering the
// stage; when it has, the command's text becomes the SlideTween entry of the
// stage-state record, so a loaded save covers the stage again. A slide-in
// takes the current slide mask (or, with none, a new one after removing the
// layer's fade mask and its fade-out entry) off the stage, removes the
// SlideTween entry and returns the mask to the pool.
//
// Layouts are tables by direction (Up, Right, Down, Left); any other
// direction shrinks the image to nothing and the slide runs in place.
#include "engine/core/Math.h"
#include "src/stage/tweens/BaseTween.h"

namespace avg {

// One direction's layout: the image's size and turn, the root's way.
struct SlideLayout {
  engine::Vec2 size;
  float angle = 0;
  engine::Vec2 from;
  engine::Vec2 to;
};

class SlideOutTween : public BaseTween {
 public:
  // The layout of a slide-out over a stage `width` wide (used on both axes).
  static SlideLayout Layout(TweenDirection dir, float width);

  engine::GameObject* GetTarget() override;
  void Execute() override;
  // The older one-shot form; nothing calls it: true.
  bool OldExecute(Callback /*callback*/) override { return true; }

 private:
  void OnSlideOutTweenComplete();
};

class SlideInTween : public BaseTween {
 public:
  // The layout of a slide-in over a stage `width` by `height`.
  static SlideLayout Layout(TweenDirection dir, float width, float height);

  engine::GameObject* GetTarget() override;
  void Execute() override;
  void TweenDispose() override;
  // The older one-shot form; nothing calls it. Lays the image itself out
  // (not its root) over the screen's pixel size, moves it by the direction's
  // layout over the record's time, then returns the mask to the pool and
  // calls `callback`. True, also when there is no mask or picture to move.
  bool OldExecute(Callback callback) override;

 private:
  void OnSlideInTweenComplete();

  engine::Ref<engine::GameObject> m_root;
};

}  // namespace avg
