#pragma once
// Tweens of one value from its current state to an end value, read and
// written through an accessor: a pair of functions, or a transform property
// of a scene object. Library-internal; see Tween.h for the public calls.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

inline float Mix(float a, float b, float e) { return a + (b - a) * e; }
inline Vec2 Mix(Vec2 a, Vec2 b, float e) { return a + (b - a) * e; }
inline Vec3 Mix(Vec3 a, Vec3 b, float e) { return a + (b - a) * e; }
inline Color Mix(Color a, Color b, float e) {
  return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}

// What the handle needs to change an end value while the tween exists.
template <typename T>
class ValueTweenCore : public TweenCore {
 public:
  using TweenCore::TweenCore;
  // A new end; with fromCurrent the start becomes the value shown now.
  // Either way the tween runs again from its first moment.
  virtual void ChangeEnd(T end, bool fromCurrent) = 0;
};

// Access: T Get(); void Set(T); optionally void Prepare(const T& start, T& end).
template <typename T, typename Access>
class PropertyTween final : public ValueTweenCore<T> {
 public:
  // relative: `end` is an offset added to the start value.
  PropertyTween(Access access, T end, float duration, bool relative)
      : ValueTweenCore<T>(duration), access_(std::move(access)), end_(end), relative_(relative) {}

  void ChangeEnd(T end, bool fromCurrent) override {
    end_ = end;
    relative_ = false;
    if (this->started_ && fromCurrent && this->TargetAlive()) start_ = access_.Get();
    if (this->started_) Prepare();
    this->elapsed_ = 0;
    this->complete_ = false;
    this->lastPosition_ = -1;
  }

 protected:
  void Startup() override {
    start_ = access_.Get();
    if constexpr (requires(T a, T b) { a + b; }) {
      if (relative_) end_ = start_ + end_;
    }
    relative_ = false;
    Prepare();
  }
  void Render(std::int64_t, double fraction, bool) override {
    access_.Set(Mix(start_, end_, EvaluateEase(this->ease, static_cast<float>(fraction))));
  }

 private:
  void Prepare() {
    if constexpr (requires(Access & a, T & s, T & e) { a.Prepare(s, e); }) access_.Prepare(start_, end_);
  }

  Access access_;
  T start_{};
  T end_;
  bool relative_;
};

// ---- accessors

template <typename T>
struct FunctionAccess {
  std::function<T()> get;
  std::function<void(T)> set;
  T Get() const { return get(); }
  void Set(T v) const { set(v); }
};

// The alpha of a colour; the colour's other channels are read fresh each
// frame, so a tween of them elsewhere is left alone.
struct AlphaAccess {
  std::function<Color()> get;
  std::function<void(Color)> set;
  float Get() const { return get().a; }
  void Set(float a) const {
    Color c = get();
    c.a = a;
    set(c);
  }
};

struct LocalPositionAccess {
  GameObject* object;
  Vec3 Get() const { return object->LocalPosition(); }
  void Set(Vec3 v) const { object->SetLocalPosition(v); }
};

struct WorldPositionAccess {
  GameObject* object;
  Vec3 Get() const { return object->Position(); }
  void Set(Vec3 v) const { object->SetPosition(v); }
};

struct AnchoredPositionAccess {
  GameObject* object;
  Vec2 Get() const { return object->AnchoredPosition(); }
  void Set(Vec2 v) const { object->SetAnchoredPosition(v); }
};

struct AnchoredPosition3DAccess {
  GameObject* object;
  Vec3 Get() const { return object->AnchoredPosition3D(); }
  void Set(Vec3 v) const { object->SetAnchoredPosition3D(v); }
};

struct LocalScaleAccess {
  GameObject* object;
  Vec3 Get() const { return object->LocalScale(); }
  void Set(Vec3 v) const { object->SetLocalScale(v); }
};

struct ScaleXAccess {
  GameObject* object;
  float Get() const { return object->LocalScale().x; }
  void Set(float x) const {
    Vec3 s = object->LocalScale();
    s.x = x;
    object->SetLocalScale(s);
  }
};

// Local Euler angles, each turning the short way round (never more than
// half a turn), as a rotation to an orientation should.
struct LocalEulerAccess {
  GameObject* object;
  Vec3 Get() const { return object->LocalEuler(); }
  void Set(Vec3 v) const { object->SetLocalEuler(v); }
  static float Shortest(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d;
  }
  void Prepare(const Vec3& start, Vec3& end) const {
    end = {Shortest(start.x, end.x), Shortest(start.y, end.y), Shortest(start.z, end.z)};
  }
};

struct RectSizeAccess {
  GameObject* object;
  Vec2 Get() const { return object->RectSize(); }
  void Set(Vec2 v) const { object->SetRectSize(v); }
};

// ---- an integer counted from one number to another

class CounterTween final : public TweenCore {
 public:
  CounterTween(int from, int to, std::function<void(int)> set, float duration)
      : TweenCore(duration), from_(from), to_(to), set_(std::move(set)) {}

 protected:
  void Render(std::int64_t, double fraction, bool) override {
    const double e = EvaluateEase(ease, static_cast<float>(fraction));
    const int value = static_cast<int>(std::lround(from_ + (static_cast<double>(to_) - from_) * e));
    if (shown_ && value == last_) return;  // the setter usually formats text
    shown_ = true;
    last_ = value;
    set_(value);
  }
  void Rewind() override {
    shown_ = false;
    TweenCore::Rewind();
  }

 private:
  int from_, to_;
  std::function<void(int)> set_;
  int last_ = 0;
  bool shown_ = false;
};

// A zero-length entry of a sequence whose completion is the callback.
class CallbackTween final : public TweenCore {
 public:
  explicit CallbackTween(std::function<void()> fn) : TweenCore(0) { onComplete = std::move(fn); }

 protected:
  void Render(std::int64_t, double, bool) override {}
};

}  // namespace engine::detail
