/*
 * Builds a timeline by moving tweens out of the registry and into a parent sequence that then owns
 * them. The adding calls first ask Building whether the sequence may still change; those that take
 * a tween then have Adopt check it and take it over. A refused call leaves the timeline as it was
 * and still returns the sequence, so a chain goes on. The start that Join uses passes from call to
 * call in lastInsertTime.
 */
#include "engine/tween/Sequence.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenRegistry.h"

namespace engine {

detail::SequenceCore* Sequence::Building(std::string_view what) const {
  detail::TweenCore* c = Live();
  if (!c) return nullptr;
  if (c->Started() || c->parent) {
    Log::Error(Format("Sequence::{0}: a sequence cannot change once it runs or is nested; ignored", what));
    return nullptr;
  }
  // The cast holds because NewSequence gives a Sequence handle a SequenceCore.
  return static_cast<detail::SequenceCore*>(c);
}

namespace {

// Takes `tween` over from the manager if it may join `seq`.
std::unique_ptr<detail::TweenCore> Adopt(detail::SequenceCore* seq, detail::TweenCore* child, std::string_view what) {
  if (!child) {
    Log::Error(Format("Sequence::{0}: the tween is not active", what));
    return nullptr;
  }
  // Contains searches nested levels too, so a sequence cannot end up owning itself through a
  // child.
  if (child == seq || child->parent ||
      (child->IsSequence() && static_cast<detail::SequenceCore*>(child)->Contains(seq))) {
    Log::Error(Format("Sequence::{0}: the tween is already in a sequence", what));
    return nullptr;
  }
  if (child->Started()) {
    Log::Error(Format("Sequence::{0}: the tween is already running", what));
    return nullptr;
  }
  auto owned = detail::TweenRegistry::Release(child);
  if (!owned) {
    Log::Error(Format("Sequence::{0}: the tween is not a top-level tween", what));
    return nullptr;
  }
  // Settled before the insert, which reads the child's full duration to size its slot.
  if (owned->Endless()) {
    Log::Warning(Format("Sequence::{0}: endless loops cannot be nested; the tween plays once", what));
    owned->loops = 1;
  }
  // Play is refused on a nested tween, so a pause left set could not be lifted through its handle.
  owned->paused = false;
  return owned;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (auto* seq = Building("Append")) {
    if (auto child = Adopt(seq, tween.Live(), "Append")) {
      // Read before Insert grows the duration: after one 0.3 s tween, the next starts at 0.3.
      const double at = seq->duration;
      seq->lastInsertTime = at;
      seq->Insert(at, std::move(child));
    }
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (auto* seq = Building("Join")) {
    if (auto child = Adopt(seq, tween.Live(), "Join")) seq->Insert(seq->lastInsertTime, std::move(child));
  }
  return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
  if (auto* seq = Building("Insert")) {
    if (auto child = Adopt(seq, tween.Live(), "Insert")) {
      const double at = time > 0 && std::isfinite(time) ? time : 0.0;
      seq->lastInsertTime = at;
      seq->Insert(at, std::move(child));
    }
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* seq = Building("AppendInterval")) {
    // A Join after an interval starts where the interval begins: with 0.3 s of tweens and a 0.5 s
    // interval, Join places at 0.3 and Append at 0.8.
    seq->lastInsertTime = seq->duration;
    if (seconds > 0 && std::isfinite(seconds)) seq->Extend(seconds);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* seq = Building("AppendCallback")) {
    if (fn) seq->Insert(seq->duration, std::make_unique<detail::CallbackTween>(std::move(fn)));
  }
  return *this;
}

}  // namespace engine
