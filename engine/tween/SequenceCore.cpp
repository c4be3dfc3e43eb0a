#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine::detail {

SequenceCore::SequenceCore() : TweenCore(0) {
  // The children carry their own curves; the timeline itself runs evenly.
  ease = Ease::Linear;
}

void SequenceCore::Insert(double time, std::unique_ptr<TweenCore> child) {
  if (time < 0) time = 0;
  const double start = time + std::max(0.0f, child->delay);
  const double length = child->FullDuration();
  child->parent = this;
  children_.push_back({start, length, std::move(child)});
  if (start + length > duration) duration = static_cast<float>(start + length);
}

bool SequenceCore::Contains(const TweenCore* core) const {
  for (const auto& e : children_) {
    if (e.core.get() == core) return true;
    if (e.core->IsSequence() && static_cast<const SequenceCore&>(*e.core).Contains(core)) return true;
  }
  return false;
}

void SequenceCore::Render(std::int64_t loop, double fraction, bool fire) {
  const double time = duration > 0 ? duration * EvaluateEase(ease, static_cast<float>(fraction)) : 0;
  if (loop < shownLoop_) {
    // Only a rewind goes back a loop; replay silently up to where that loop starts.
    RewindChildren();
    shownLoop_ = loop;
    shownTime_ = 0;
    if (loopType == LoopType::Yoyo && (loop & 1)) {
      Sweep(0, duration, false);
      shownTime_ = duration;
    }
  }
  // A frame that spans many loops replays only the last two of them.
  if (loop - shownLoop_ > 4) shownLoop_ += ((loop - shownLoop_ - 2) / 2) * 2;
  while (shownLoop_ < loop) {
    if (loopType == LoopType::Restart) {
      Sweep(shownTime_, duration, fire);
      RewindChildren();
      shownTime_ = 0;
    } else {
      const double boundary = (shownLoop_ & 1) ? 0.0 : static_cast<double>(duration);
      Sweep(shownTime_, boundary, fire);
      shownTime_ = boundary;
    }
    ++shownLoop_;
  }
  Sweep(shownTime_, time, fire);
  shownTime_ = time;
}

void SequenceCore::Sweep(double from, double to, bool fire) {
  if (to >= from) {
    // Forwards in placing order, so of two children on one property the later wins.
    for (auto& e : children_) {
      if (e.start > to) continue;
      if (e.start + e.length < from && e.core->IsComplete()) continue;
      e.core->GotoNested(std::clamp(to - e.start, 0.0, e.length), fire);
    }
  } else {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      Entry& e = *it;
      if (!e.core->Started() || e.start > from) continue;
      if (e.start + e.length < to) continue;
      if (to < e.start)
        e.core->Rewind();
      else
        e.core->GotoNested(std::clamp(to - e.start, 0.0, e.length), false);
    }
  }
}

void SequenceCore::RewindChildren() {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (it->core->Started()) it->core->Rewind();
}

void SequenceCore::Rewind() {
  RewindChildren();
  shownLoop_ = 0;
  shownTime_ = 0;
  complete_ = false;
  lastPosition_ = -1;
}

}  // namespace engine::detail
