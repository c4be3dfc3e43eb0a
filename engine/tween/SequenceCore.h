#pragma once
// A timeline of nested tweens and callbacks placed at times; it is itself a
// tween (delay, loops, easing of the whole timeline, callbacks).
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore();

  // Places `child` so that it begins (after its own delay) at `time`;
  // the timeline grows to hold it.
  void Insert(double time, std::unique_ptr<TweenCore> child);
  // Lengthens the timeline without adding anything.
  void Extend(double seconds) { duration = static_cast<float>(duration + seconds); }
  // Where Join places the next child: the start of the last one placed.
  double lastInsertTime = 0;

  bool IsSequence() const override { return true; }
  void Rewind() override;
  bool Contains(const TweenCore* core) const;

 protected:
  void Render(std::int64_t loop, double fraction, bool fire) override;

 private:
  struct Entry {
    double start;
    double length;  // the child's full duration
    std::unique_ptr<TweenCore> core;
  };
  // Moves every child from timeline time `from` to `to` (either direction).
  void Sweep(double from, double to, bool fire);
  void RewindChildren();

  std::vector<Entry> children_;
  std::int64_t shownLoop_ = 0;
  double shownTime_ = 0;
};

}  // namespace engine::detail
