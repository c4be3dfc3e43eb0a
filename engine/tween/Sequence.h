#pragma once
// A timeline of tweens, pauses and callbacks, played as one tween.
//
//   Sequence s = Tween::NewSequence();
//   s.Append(Tween::MoveLocal(a, {0, 50, 0}, 0.3f))
//    .Join(Tween::Fade(a, get, set, 0, 0.3f))
//    .AppendInterval(0.5f)
//    .AppendCallback([] { ... });
//   s.SetLoops(2, LoopType::Yoyo).SetId("intro");
//
// Build it before its first step, and set each tween's delay and loops
// before adding it. A nested tween's start delay shifts it on the timeline;
// its own time-scale setting and pause state are ignored. Callbacks run when
// the timeline passes their time going forwards. The whole timeline can be
// eased too (linear by default).
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() = default;

  // After everything added so far.
  Sequence& Append(Tween tween);
  // At the same time as the last tween appended, joined or inserted.
  Sequence& Join(Tween tween);
  Sequence& Insert(float time, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);

 private:
  friend class Tween;
  explicit Sequence(detail::TweenCore* core) : Tween(core) {}
  detail::SequenceCore* Building(std::string_view what) const;
};

}  // namespace engine
