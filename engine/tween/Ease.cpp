/*
 * Maps a time fraction to an eased fraction through one switch, and converts curves to and from
 * numbers and names. EvaluateEase settles t at or beyond the ends first, so the formulas see only
 * values strictly between 0 and 1. The in-out curves switch formula at t = 0.5, where both halves
 * meet. A curve's number is also its index in the name table, which both name lookups rely on.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // Penner's overshoot (10 %)
// An in-out curve halves the height of each part, and the overshoot with it; the larger factor
// makes up for that.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;          // period 0.3
constexpr float kElasticInOut = 2 * kPi / 4.5f;  // period 0.45
// Flash curves swing between start and end this many half-periods; odd, so
// every curve ends on the end value.
constexpr float kFlashSwings = 5;

// Four parabolas of the same steepness, each reaching 1 where the next begins. At t = 1 / d the
// first gives n / (d * d) = 1; the later ones dip to 0.75, 0.9375 and 0.984375, so the bounces get
// smaller.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// 0 at t = 0, 1 at each odd swing peak and at t = 1.
float FlashWave(float t) { return (1 - std::cos(kFlashSwings * kPi * t)) / 2; }
// Flashes that grow towards the end value.
float InFlash(float t) { return t * FlashWave(t); }
// Reaches the end at the first peak, then dips back less and less.
float OutFlash(float t) { return 1 - (1 - t) * (1 - FlashWave(t)); }

float Pow(float b, int e) {
  float r = 1;
  for (int i = 0; i < e; ++i) r *= b;
  return r;
}

// Both halves give 0.5 in the middle. For e = 3, t = 0.25 gives 4 * 0.015625 = 0.0625, and t =
// 0.75 gives 1 - 0.125 / 2 = 0.9375.
float InOutPoly(float t, int e) { return t < 0.5f ? Pow(2, e - 1) * Pow(t, e) : 1 - Pow(-2 * t + 2, e) / 2; }

// The order must match the numbers of Ease exactly; a swapped pair would make a name select the
// wrong curve.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Default",    "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
    "Flash",      "InFlash",      "OutFlash",   "InOutFlash"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds ASCII letters only, so the result does not depend on the locale.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  // Exact ends matter because some formulas miss them: InExpo at 0 would give 2^-10, about 0.001,
  // and leave a tween slightly off its start.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::Default:
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOutPoly(t, 2);
    case Ease::InCubic:
      return Pow(t, 3);
    case Ease::OutCubic:
      return 1 - Pow(1 - t, 3);
    case Ease::InOutCubic:
      return InOutPoly(t, 3);
    case Ease::InQuart:
      return Pow(t, 4);
    case Ease::OutQuart:
      return 1 - Pow(1 - t, 4);
    case Ease::InOutQuart:
      return InOutPoly(t, 4);
    case Ease::InQuint:
      return Pow(t, 5);
    case Ease::OutQuint:
      return 1 - Pow(1 - t, 5);
    case Ease::InOutQuint:
      return InOutPoly(t, 5);
    case Ease::InExpo:
      return std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      // The fmax keeps a rounding error from putting a negative number under the root, which would
      // give NaN.
      return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::fmax(0.0f, 1 - (t - 1) * (t - 1)));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(std::fmax(0.0f, 1 - 4 * t * t))) / 2
                      : (std::sqrt(std::fmax(0.0f, 1 - (2 - 2 * t) * (2 - 2 * t))) + 1) / 2;
    case Ease::InElastic:
      // The offset 10.75 puts the sine at -1 when t = 1, so the growing swing arrives at 1.
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    case Ease::InBack:
      // Dips below 0 before it rises: t = 0.5 gives about 0.338 - 0.425 = -0.088.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      }
      const float u = 2 * t - 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case Ease::InBounce:
      // The out-curve turned round in both time and value.
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash:
      return FlashWave(t);
    case Ease::InFlash:
      return InFlash(t);
    case Ease::OutFlash:
      return OutFlash(t);
    case Ease::InOutFlash:
      return t < 0.5f ? InFlash(2 * t) / 2 : 0.5f + OutFlash(2 * t - 1) / 2;
  }
  return 1 - (1 - t) * (1 - t);  // a number cast in from outside the table
}

Ease EaseFromNumber(int number) {
  if (number >= 0 && number < kEaseCount) return static_cast<Ease>(number);
  if (number != -1) Log::Warning(Format("Unknown easing number {0}: using the default curve", number));
  return Ease::Default;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (EqualsNoCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<Ease>(i);
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const int n = static_cast<int>(ease);
  // A number cast in from outside the table reads as Default instead of indexing past the array.
  return n >= 0 && n < kEaseCount ? kNames[static_cast<std::size_t>(n)] : std::string_view("Default");
}

}  // namespace engine
