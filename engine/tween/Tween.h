#pragma once
// Tweens: a value moves from where it is to an end value over a duration,
// stepped once a frame by the TweenManager.
//
//   Tween::MoveLocal(obj, {0, 120, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween::To(image, [=] { return image->Alpha(); }, [=](float a) { image->SetAlpha(a); }, 0, 0.3f);
//
// A Tween is a small handle. It reads as inactive once its tween is gone
// (completed, killed, or its target destroyed), and every call on it is then
// a harmless no-op. Set delay and loops before the first step; a tween put
// into a sequence is controlled through the sequence from then on.
//
// The start value is read when the tween first runs (after its delay), so a
// tween started later begins from wherever the value is then.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class GameObject;
class Sequence;

// What stands in for the characters not typed yet: nothing, or as many
// random characters of a set, drawn afresh every frame.
enum class ScrambleMode : std::uint8_t { None = 0, All = 1, Uppercase = 2, Lowercase = 3, Numerals = 4, Custom = 5 };

struct TextOptions {
  bool richText = true;      // tags appear whole, never cut
  bool fromCurrent = false;  // type over the text shown now instead of an empty one
  ScrambleMode scramble = ScrambleMode::None;
  // The set for ScrambleMode::Custom (UTF-8); an empty set scrambles nothing.
  std::string scrambleChars{};
  // The scrambled characters are drawn from a source of their own, seeded
  // with this, so a run repeats exactly.
  std::uint64_t scrambleSeed = 1;
};

// The characters a scramble mode draws from ("" for None, and for Custom
// the custom set as given).
std::string_view ScrambleCharacters(ScrambleMode mode, std::string_view custom = {});

class Tween {
 public:
  Tween() = default;

  // ---- values through a getter and a setter. `target` (may be null) is
  // what the tween belongs to: it is dropped when the target is destroyed,
  // and found by Kill/Complete/IsPlaying(target).
  static Tween To(Identity* target, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration);
  static Tween To(Identity* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  static Tween To(Identity* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  static Tween To(Identity* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                  float duration);
  // The alpha of a colour only; the other channels are left as they are.
  static Tween Fade(Identity* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                    float duration);
  // Types `text` over the duration (see TypingText for the rich-text rules).
  // `get` reads the current text and is needed only with fromCurrent.
  static Tween Text(Identity* target, std::function<std::string()> get, std::function<void(const std::string&)> set,
                    std::string text, float duration, TextOptions options = {});
  // Counts from `from` to `to`; the setter runs only when the number changes.
  static Tween Counter(Identity* target, int from, int to, std::function<void(int)> set, float duration);

  // ---- scene-object shortcuts; the object is the target.
  static Tween MoveLocal(GameObject* object, Vec3 end, float duration);
  static Tween Move(GameObject* object, Vec3 worldEnd, float duration);
  // By an offset from the local position the move starts at.
  static Tween MoveLocalBy(GameObject* object, Vec3 offset, float duration);
  static Tween MoveAnchored(GameObject* object, Vec2 end, float duration);
  static Tween MoveAnchored3D(GameObject* object, Vec3 end, float duration);
  static Tween Scale(GameObject* object, Vec3 end, float duration);
  static Tween ScaleX(GameObject* object, float end, float duration);
  // Local Euler angles in degrees; each angle turns the short way round.
  static Tween RotateLocal(GameObject* object, Vec3 endEuler, float duration);
  static Tween ResizeRect(GameObject* object, Vec2 end, float duration);
  // From the current position through `waypoints` (world or local space).
  static Tween Path(GameObject* object, std::vector<Vec3> waypoints, float duration, PathOptions options = {});
  static Tween LocalPath(GameObject* object, std::vector<Vec3> waypoints, float duration, PathOptions options = {});
  // Shakes the local position around where it is and ends back there.
  // strength: the largest offset per axis; vibrato: shakes per second;
  // randomness: 0..180 degrees of spread; fadeOut: shakes die down.
  // The offsets come from TweenManager's seedable random source.
  static Tween ShakePosition(GameObject* object, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);

  static Sequence NewSequence();

  // ---- settings (chain them right after creating the tween)
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // count: 1 plays once, -1 loops until killed (not inside a sequence).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  Tween& SetTarget(Identity* target);
  // true: runs on unscaled time, unaffected by the time scale.
  Tween& SetUpdate(bool independentOfTimeScale);
  // false: stays after completing (IsComplete), ready for Restart.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  // A new end value (the tween runs again from its first moment); with
  // fromCurrent the start becomes the value shown now. The type must match.
  Tween& ChangeEndValue(float end, bool fromCurrent = false);
  Tween& ChangeEndValue(Vec2 end, bool fromCurrent = false);
  Tween& ChangeEndValue(Vec3 end, bool fromCurrent = false);
  Tween& ChangeEndValue(Color end, bool fromCurrent = false);

  // ---- control
  Tween& Pause();
  Tween& Play();
  // Back to the start values and playing again, delay included.
  Tween& Restart();
  // Stops it; with complete, it first jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  // Jumps to the end and runs OnComplete now.
  void Complete();

  // ---- queries
  bool IsActive() const;    // exists and not killed
  bool IsPlaying() const;   // active, not paused, not complete (a delay counts as playing)
  bool IsComplete() const;  // reached the end (stays readable with SetAutoKill(false))
  float Duration() const;   // one loop
  const std::string& Id() const;

 protected:
  explicit Tween(detail::TweenCore* core) : core_(core) {}
  // The live core, or null; `what` names the call for the log when the
  // tween is nested in a sequence and cannot be controlled on its own.
  detail::TweenCore* Live() const;
  detail::TweenCore* Controllable(std::string_view what) const;
  template <typename T>
  Tween& ChangeEnd(T end, bool fromCurrent);

  Ref<detail::TweenCore> core_;

  friend class Sequence;
  friend class TweenManager;
};

}  // namespace engine

// NewSequence returns one; callers of Tween should not need a second include.
#include "engine/tween/Sequence.h"  // IWYU pragma: export
