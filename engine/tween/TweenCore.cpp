/*
 * Turns time into a loop index and a fraction of that loop, then lets the subclass draw it through
 * Render. StepRoot accumulates frame time in elapsed_, while GotoNested is handed a position by
 * its caller; both pass through Goto and PhaseAt. Startup runs lazily, just before the first
 * Render, and complete_ keeps OnComplete from running again until a restart, a rewind or a move
 * back off the end clears it.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/Guard.h"

namespace engine::detail {

TweenCore::TweenCore(float d) : duration(d) {}

void TweenCore::SetDelay(float seconds) {
  delay = seconds;
  if (!started_ && elapsed_ == 0) delayLeft_ = seconds;
}

void TweenCore::SetTarget(Identity* target) {
  target_.Reset(target);
  hasTarget_ = target != nullptr;
}

double TweenCore::FullDuration() const {
  if (duration <= 0) return 0;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * (loops == 0 ? 1 : loops);
}

void TweenCore::PhaseAt(double position, std::int64_t& loop, double& fraction) const {
  const int count = loops == 0 ? 1 : loops;
  if (duration <= 0) {
    // No time to spend: every loop is over at once.
    loop = count > 0 ? count - 1 : 0;
    fraction = 1;
  } else if (count > 0 && position >= FullDuration()) {
    // With duration 2 and 3 loops, position 6 would floor to loop 3, which does not exist; it must
    // show loop 2 at fraction 1.
    loop = count - 1;
    fraction = 1;
  } else {
    const double d = duration;
    loop = static_cast<std::int64_t>(std::floor(position / d));
    if (loop < 0) loop = 0;
    fraction = (position - static_cast<double>(loop) * d) / d;
    if (fraction > 1) fraction = 1;
    if (fraction < 0) fraction = 0;
  }
  // Duration 2, position 2.5: loop 1 at 0.25 becomes 0.75.
  if (loopType == LoopType::Yoyo && (loop & 1)) fraction = 1 - fraction;
}

void TweenCore::Goto(double position, bool fire) {
  std::int64_t loop;
  double fraction;
  PhaseAt(position, loop, fraction);
  GotoPhase(loop, fraction, fire);
  lastPosition_ = position;
}

void TweenCore::GotoPhase(std::int64_t loop, double fraction, bool fire) {
  if (!TargetAlive()) return;
  if (!started_) {
    started_ = true;
    Startup();
  }
  Render(loop, fraction, fire);
}

void TweenCore::RunCompleteCallback() {
  if (!onComplete) return;
  // A copy: the callback may replace or drop this tween's callbacks.
  auto callback = onComplete;
  Guarded("tween OnComplete", callback);
}

void TweenCore::StepRoot(float scaledDelta, float unscaledDelta) {
  if (killed || paused || complete_) return;
  double dt = independent ? unscaledDelta : scaledDelta;
  if (!(dt > 0)) dt = 0;  // also NaN
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Overshoot goes to the timeline: 0.1 left and a step of 0.25 leave 0.15 to play.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  elapsed_ += dt;
  const double full = FullDuration();
  const bool done = !Endless() && elapsed_ >= full;
  Goto(done ? full : elapsed_, true);
  if (onUpdate) Guarded("tween OnUpdate", onUpdate);
  // Checked again because OnUpdate may itself have completed or killed this tween.
  if (done && !complete_ && !killed) {
    complete_ = true;
    RunCompleteCallback();
    // The callback may have restarted or killed it.
    if (autoKill && complete_) killed = true;
  }
}

void TweenCore::CompleteNow() {
  if (killed || complete_) return;
  delayLeft_ = 0;
  if (Endless()) {
    // The end value of the current loop (of the next forward one for a yoyo).
    auto loop = static_cast<std::int64_t>(std::floor(elapsed_ / duration));
    if (loopType == LoopType::Yoyo && (loop & 1)) ++loop;
    // Skips PhaseAt, so the fraction is not mirrored; that is why a yoyo needs an even loop here.
    GotoPhase(loop, 1, false);
  } else {
    elapsed_ = FullDuration();
    Goto(elapsed_, false);
  }
  complete_ = true;
  RunCompleteCallback();
  if (autoKill && complete_) killed = true;
}

void TweenCore::Restart() {
  if (killed) return;
  Rewind();
  elapsed_ = 0;
  delayLeft_ = delay;
  paused = false;
}

void TweenCore::GotoNested(double position, bool fire) {
  // An unchanged position renders nothing and runs no callbacks.
  if (started_ && position == lastPosition_) return;
  Goto(position, fire);
  if (fire && onUpdate) Guarded("tween OnUpdate", onUpdate);
  const bool atEnd = position >= FullDuration();
  if (atEnd && !complete_) {
    complete_ = true;
    if (fire) RunCompleteCallback();
  } else if (!atEnd) {
    // Moving back off the end lets OnComplete run on the next arrival.
    complete_ = false;
  }
}

void TweenCore::Rewind() {
  if (started_ && TargetAlive()) Render(0, 0, false);
  complete_ = false;
  // Lies outside the valid positions, so the next GotoNested renders even at 0.
  lastPosition_ = -1;
}

}  // namespace engine::detail
