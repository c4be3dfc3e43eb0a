/*
 * Creates tweens and hands out small handles that steer them. A factory function checks its
 * arguments, builds a core and passes ownership to the registry, while the handle keeps a
 * reference. When a required object or function is missing, it logs an error and returns an empty
 * handle, on which chained calls do nothing. Calls on a handle look the core up afresh through
 * Live, and those that control playback, delay, loops or the end value go through Controllable,
 * which also refuses a tween nested in a sequence.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenRegistry.h"

namespace engine {
namespace {

// NaN fails the >= test, so NaN, negative and infinite durations all become 0. The tween is still
// created, unlike when a required function or object is missing.
float CheckedDuration(float duration, std::string_view what) {
  if (duration >= 0 && std::isfinite(duration)) return duration;
  Log::Warning(Format("{0}: duration {1} is not a time; using 0", what, duration));
  return 0;
}

using Core = detail::TweenCore;

// The registry takes ownership in Add, so the raw pointer returned here is borrowed and must not
// be deleted by the caller.
template <typename C>
Core* Make(std::unique_ptr<C> core, Identity* target) {
  core->SetTarget(target);
  return detail::TweenRegistry::Add(std::move(core));
}

// Access is the type that reads and writes the value, and it moves into the core. With relative
// set, end is an offset from the start value instead of a final value.
template <typename T, typename Access>
Core* MakeProperty(Identity* target, Access access, T end, float duration, bool relative, std::string_view what) {
  return Make(std::make_unique<detail::PropertyTween<T, Access>>(std::move(access), end,
                                                                 CheckedDuration(duration, what), relative),
              target);
}

// Calling an empty std::function throws, so both are checked at creation, where the log can name
// the mistake, and not at the first step.
template <typename T>
Core* MakeFunction(Identity* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
  if (!get || !set) {
    Log::Error("Tween::To needs both a getter and a setter");
    return nullptr;
  }
  return MakeProperty<T>(target, detail::FunctionAccess<T>{std::move(get), std::move(set)}, end, duration, false,
                         "Tween::To");
}

// The same object is what Access acts on and the tween's target, so the tween does not outlast the
// thing it writes to.
template <typename T, typename Access>
Core* MakeTransform(GameObject* object, T end, float duration, bool relative, std::string_view what) {
  if (!object) {
    Log::Error(Format("{0}: no object", what));
    return nullptr;
  }
  return MakeProperty<T>(object, Access{object}, end, duration, relative, what);
}

}  // namespace

// ---- values through functions

Tween Tween::To(Identity* target, std::function<float()> get, std::function<void(float)> set, float end,
                float duration) {
  return Tween(MakeFunction<float>(target, std::move(get), std::move(set), end, duration));
}
Tween Tween::To(Identity* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return Tween(MakeFunction<Vec2>(target, std::move(get), std::move(set), end, duration));
}
Tween Tween::To(Identity* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return Tween(MakeFunction<Vec3>(target, std::move(get), std::move(set), end, duration));
}
Tween Tween::To(Identity* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                float duration) {
  return Tween(MakeFunction<Color>(target, std::move(get), std::move(set), end, duration));
}

Tween Tween::Fade(Identity* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                  float duration) {
  // The tween runs on a float while get and set carry a Color, so MakeFunction, which uses one
  // type for all three, does not fit and the check is made here.
  if (!get || !set) {
    Log::Error("Tween::Fade needs both a getter and a setter");
    return {};
  }
  return Tween(MakeProperty<float>(target, detail::AlphaAccess{std::move(get), std::move(set)}, alpha, duration, false,
                                   "Tween::Fade"));
}

Tween Tween::Text(Identity* target, std::function<std::string()> get, std::function<void(const std::string&)> set,
                  std::string text, float duration, TextOptions options) {
  // The getter may be empty without fromCurrent, because TextTween::Startup calls it just in that
  // case.
  if (!set || (options.fromCurrent && !get)) {
    Log::Error("Tween::Text needs a setter, and a getter to start from the current text");
    return {};
  }
  return Tween(Make(std::make_unique<detail::TextTween>(std::move(get), std::move(set), std::move(text),
                                                        CheckedDuration(duration, "Tween::Text"), options),
                    target));
}

// The view owns no characters. For Custom it points into the caller's text, which must outlive the
// view; TextTween copies the characters into strings of its own while it is constructed.
std::string_view ScrambleCharacters(ScrambleMode mode, std::string_view custom) {
  switch (mode) {
    case ScrambleMode::All: return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    case ScrambleMode::Uppercase: return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case ScrambleMode::Lowercase: return "abcdefghijklmnopqrstuvwxyz";
    case ScrambleMode::Numerals: return "0123456789";
    case ScrambleMode::Custom: return custom;
    case ScrambleMode::None: break;
  }
  return {};
}

// Both ends of the count are given up front, so no getter is needed, unlike with To.
Tween Tween::Counter(Identity* target, int from, int to, std::function<void(int)> set, float duration) {
  if (!set) {
    Log::Error("Tween::Counter needs a setter");
    return {};
  }
  return Tween(Make(
      std::make_unique<detail::CounterTween>(from, to, std::move(set), CheckedDuration(duration, "Tween::Counter")),
      target));
}

// ---- scene-object shortcuts

Tween Tween::MoveLocal(GameObject* object, Vec3 end, float duration) {
  return Tween(MakeTransform<Vec3, detail::LocalPositionAccess>(object, end, duration, false, "Tween::MoveLocal"));
}
Tween Tween::Move(GameObject* object, Vec3 worldEnd, float duration) {
  return Tween(MakeTransform<Vec3, detail::WorldPositionAccess>(object, worldEnd, duration, false, "Tween::Move"));
}
Tween Tween::MoveLocalBy(GameObject* object, Vec3 offset, float duration) {
  // The true makes the end relative: from a local x of 100, an offset of 20 ends at 120.
  return Tween(MakeTransform<Vec3, detail::LocalPositionAccess>(object, offset, duration, true, "Tween::MoveLocalBy"));
}
Tween Tween::MoveAnchored(GameObject* object, Vec2 end, float duration) {
  return Tween(
      MakeTransform<Vec2, detail::AnchoredPositionAccess>(object, end, duration, false, "Tween::MoveAnchored"));
}
Tween Tween::MoveAnchored3D(GameObject* object, Vec3 end, float duration) {
  return Tween(
      MakeTransform<Vec3, detail::AnchoredPosition3DAccess>(object, end, duration, false, "Tween::MoveAnchored3D"));
}
Tween Tween::Scale(GameObject* object, Vec3 end, float duration) {
  return Tween(MakeTransform<Vec3, detail::LocalScaleAccess>(object, end, duration, false, "Tween::Scale"));
}
Tween Tween::ScaleX(GameObject* object, float end, float duration) {
  return Tween(MakeTransform<float, detail::ScaleXAccess>(object, end, duration, false, "Tween::ScaleX"));
}
Tween Tween::RotateLocal(GameObject* object, Vec3 endEuler, float duration) {
  return Tween(MakeTransform<Vec3, detail::LocalEulerAccess>(object, endEuler, duration, false, "Tween::RotateLocal"));
}
Tween Tween::ResizeRect(GameObject* object, Vec2 end, float duration) {
  return Tween(MakeTransform<Vec2, detail::RectSizeAccess>(object, end, duration, false, "Tween::ResizeRect"));
}

namespace {

// Shared by Path, which passes true for world, and LocalPath, which passes false. One waypoint is
// enough, since the path sets out from the object's current position.
Core* MakePath(GameObject* object, bool world, std::vector<Vec3> waypoints, float duration, PathOptions options,
               std::string_view what) {
  if (!object || waypoints.empty()) {
    Log::Error(Format("{0}: needs an object and at least one waypoint", what));
    return nullptr;
  }
  return Make(std::make_unique<detail::PathTween>(object, world, std::move(waypoints), CheckedDuration(duration, what),
                                                  options),
              object);
}

}  // namespace

Tween Tween::Path(GameObject* object, std::vector<Vec3> waypoints, float duration, PathOptions options) {
  return Tween(MakePath(object, true, std::move(waypoints), duration, options, "Tween::Path"));
}
Tween Tween::LocalPath(GameObject* object, std::vector<Vec3> waypoints, float duration, PathOptions options) {
  return Tween(MakePath(object, false, std::move(waypoints), duration, options, "Tween::LocalPath"));
}

Tween Tween::ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  if (!object) {
    Log::Error("Tween::ShakePosition: no object");
    return {};
  }
  // The seed is drawn once, when the shake is created, so the order in which shakes are created
  // decides which seed each one gets, even if they start in another order.
  return Tween(
      Make(std::make_unique<detail::ShakeTween>(object, CheckedDuration(duration, "Tween::ShakePosition"), strength,
                                                vibrato, randomness, fadeOut, detail::TweenRegistry::NextSeed()),
           object));
}

// Skips Make, so a new sequence has no target and is tied to no object until SetTarget is called.
Sequence Tween::NewSequence() { return Sequence(detail::TweenRegistry::Add(std::make_unique<detail::SequenceCore>())); }

// ---- the handle

detail::TweenCore* Tween::Live() const {
  detail::TweenCore* c = core_.Get();
  return c && !c->killed ? c : nullptr;
}

// Stricter than Live, because a parent sequence placed the child by a start and length recorded
// when it was added, and steps it from its own time. A tween that is gone gives null without a log
// entry, so calls on finished tweens stay quiet.
detail::TweenCore* Tween::Controllable(std::string_view what) const {
  detail::TweenCore* c = Live();
  if (c && c->parent) {
    Log::Warning(Format("Tween::{0}: the tween is part of a sequence; control the sequence instead", what));
    return nullptr;
  }
  return c;
}

// Uses Live, so it also works on a nested tween: the curve changes neither its start nor its
// length on the timeline.
Tween& Tween::SetEase(Ease ease) {
  if (auto* c = Live()) c->ease = ease;
  return *this;
}

// A negative, NaN or infinite delay becomes 0 without a warning, whereas a call after the start is
// logged and changes nothing.
Tween& Tween::SetDelay(float seconds) {
  if (auto* c = Controllable("SetDelay")) {
    if (c->Started())
      Log::Warning("Tween::SetDelay after the tween started; ignored");
    else
      c->SetDelay(seconds > 0 && std::isfinite(seconds) ? seconds : 0);
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* c = Controllable("SetLoops")) {
    // Negative counts are all stored as -1, for endless, and 0 is taken as a single play: -5
    // becomes -1, 0 becomes 1 and 3 stays 3.
    c->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    c->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto* c = Live()) c->id = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(Identity* target) {
  if (auto* c = Live()) c->SetTarget(target);
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (auto* c = Live()) c->independent = independentOfTimeScale;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* c = Live()) c->autoKill = autoKill;
  return *this;
}

// One function is kept: a second call replaces the first, and an empty function clears it.
// OnUpdate works the same way.
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* c = Live()) c->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* c = Live()) c->onUpdate = std::move(fn);
  return *this;
}

// The public overloads choose T, and the cast checks at run time that the core tweens that type.
// Texts, shakes and sequences derive straight from TweenCore, so they fail the cast and are left
// unchanged.
template <typename T>
Tween& Tween::ChangeEnd(T end, bool fromCurrent) {
  auto* c = Controllable("ChangeEndValue");
  if (!c) return *this;
  auto* value = dynamic_cast<detail::ValueTweenCore<T>*>(c);
  if (!value) {
    Log::Error("Tween::ChangeEndValue: the tween does not tween a value of this type");
    return *this;
  }
  // Tested before ChangeEnd, which may have to reach the target's value, for example to start from
  // the one shown now.
  if (!value->TargetAlive()) return *this;
  // When Guarded reports failure the tween is marked killed, so Live returns null and later calls
  // on the handle do nothing.
  if (!Guarded("Tween::ChangeEndValue", [&] { value->ChangeEnd(end, fromCurrent); })) value->killed = true;
  return *this;
}

Tween& Tween::ChangeEndValue(float end, bool fromCurrent) { return ChangeEnd(end, fromCurrent); }
Tween& Tween::ChangeEndValue(Vec2 end, bool fromCurrent) { return ChangeEnd(end, fromCurrent); }
Tween& Tween::ChangeEndValue(Vec3 end, bool fromCurrent) { return ChangeEnd(end, fromCurrent); }
Tween& Tween::ChangeEndValue(Color end, bool fromCurrent) { return ChangeEnd(end, fromCurrent); }

// Pause and Play flip one flag and leave the position alone, so Play goes on from where the tween
// stopped. It does not start a completed tween again; Restart does.
Tween& Tween::Pause() {
  if (auto* c = Controllable("Pause")) c->paused = true;
  return *this;
}

Tween& Tween::Play() {
  if (auto* c = Controllable("Play")) c->paused = false;
  return *this;
}

Tween& Tween::Restart() {
  if (auto* c = Controllable("Restart")) detail::TweenRegistry::Restart(c);
  return *this;
}

void Tween::Kill(bool complete) {
  // The registry owns the core and decides when it is destroyed, so c must not be used after this
  // call.
  if (auto* c = Controllable("Kill")) detail::TweenRegistry::Kill(c, complete);
}

void Tween::Complete() {
  if (auto* c = Controllable("Complete")) detail::TweenRegistry::Complete(c);
}

bool Tween::IsActive() const { return Live() != nullptr; }

// The tween's own flags decide the answer; for a nested tween, a pause of the parent sequence is
// not looked at.
bool Tween::IsPlaying() const {
  const auto* c = Live();
  return c && c->TargetAlive() && !c->paused && !c->IsComplete();
}

bool Tween::IsComplete() const {
  const auto* c = Live();
  return c && c->IsComplete();
}

// An inactive handle gives 0, the same as a tween of no length, so IsActive is needed to tell them
// apart. For a sequence the value grows as it is built.
float Tween::Duration() const {
  const auto* c = Live();
  return c ? c->duration : 0;
}

const std::string& Tween::Id() const {
  // Gives the returned reference something lasting to point at when there is no tween. Otherwise
  // it points into the core, so copy the id if it must outlive the tween.
  static const std::string none;
  const auto* c = Live();
  return c ? c->id : none;
}

}  // namespace engine
