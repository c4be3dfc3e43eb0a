#pragma once
// The timeline shared by every tween and sequence: duration, start delay,
// loops, easing, callbacks and the play state. Subclasses say what a moment
// of the timeline looks like (Render); this class decides which moment it is.
//
// Library-internal: game code holds engine::Tween handles, never a core.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

// Stored as numbers in templates: keep the values.
enum class LoopType : int {
  Restart = 0,  // each loop starts again from the start value
  Yoyo = 1,     // there and back: odd loops run backwards
};

namespace detail {

class SequenceCore;

class TweenCore : public Identity {
 public:
  explicit TweenCore(float duration);
  ~TweenCore() override = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // ---- settings (the handle checks when each may change)
  float duration = 0;  // one loop; a sequence's is its timeline's length
  float delay = 0;
  int loops = 1;  // < 0: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Default;
  bool independent = false;  // steps on unscaled time
  bool autoKill = true;      // dropped once complete
  std::string id;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  // Only before the delay has started to run down.
  void SetDelay(float seconds);
  void SetTarget(Identity* target);
  Identity* Target() const { return hasTarget_ ? target_.Get() : nullptr; }
  // A tween made for a target lives only as long as it does.
  bool TargetAlive() const { return !hasTarget_ || target_.Alive(); }

  // ---- state
  bool paused = false;
  bool killed = false;             // the manager frees it at the next safe point
  SequenceCore* parent = nullptr;  // set while nested in a sequence
  bool Started() const { return started_; }
  bool IsComplete() const { return complete_; }
  bool Endless() const { return loops < 0 && duration > 0; }
  // All loops; +inf when endless. Delay not included.
  double FullDuration() const;

  // ---- top-level control (by the manager and the handles)
  // Advances by the frame's time: delay, then the timeline; runs OnUpdate
  // and, on reaching the end, OnComplete (and marks itself killed when
  // autoKill is set).
  void StepRoot(float scaledDelta, float unscaledDelta);
  // Jumps to the end (an endless tween: the end value of its current loop),
  // runs OnComplete once, and is killed when autoKill is set. Callbacks
  // inside a sequence that the jump passes over do not run.
  void CompleteNow();
  // Back to the start values, delay and loops reset, playing.
  void Restart();

  // ---- nested control (by the parent sequence)
  // Shows the moment `position` (0..FullDuration) of this tween's own
  // timeline; with `fire`, OnUpdate runs and OnComplete runs the first time
  // the end is reached.
  void GotoNested(double position, bool fire);
  // Back to before the first moment: start values shown, not complete.
  virtual void Rewind();

  virtual bool IsSequence() const { return false; }

 protected:
  // Reads start values; runs once, when the tween first shows a moment.
  virtual void Startup() {}
  // Shows the moment `fraction` (0..1, yoyo already applied, not eased) of loop `loop`.
  virtual void Render(std::int64_t loop, double fraction, bool fire) = 0;

  // Starts up if needed and renders the moment at `position`.
  void Goto(double position, bool fire);
  void GotoPhase(std::int64_t loop, double fraction, bool fire);
  void RunCompleteCallback();

  bool started_ = false;
  bool complete_ = false;
  double elapsed_ = 0;  // timeline time, delay excluded
  double delayLeft_ = 0;
  double lastPosition_ = -1;

 private:
  friend class SequenceCore;
  void PhaseAt(double position, std::int64_t& loop, double& fraction) const;

  Ref<Identity> target_;
  bool hasTarget_ = false;
};

}  // namespace detail
}  // namespace engine
