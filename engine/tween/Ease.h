#pragma once
// Easing curves by number and by name. The numbers are stored in templates
// and story data (a stage tween's "Ease:n"), so they never change: 0 is the
// default curve, 1 linear, then sine, quad, cubic, quart, quint, expo, circ,
// elastic, back and bounce, each as in, out, in-out, then the four flash
// curves.
//
// Two choices are ours, as the story data only names them:
// - The default (0) is out-quad: it starts at full speed and settles gently,
//   which suits fades and slides that a story did not give a curve.
// - The flash curves swing between the start and the end value in five
//   half-swings of w(t) = (1 - cos(5 pi t)) / 2, an odd count so each curve
//   ends on the end value: Flash = w(t) (at the end at t = 0.2, 0.6 and 1,
//   back at the start at 0.4 and 0.8); InFlash = t w(t) (the flashes grow
//   towards the end); OutFlash = 1 - (1 - t)(1 - w(t)) (at the end from the
//   first peak on, dipping back less and less); InOutFlash = InFlash over the
//   first half and OutFlash over the second. None leaves [0, 1].
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : int {
  Default = 0,  // evaluates as OutQuad
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
};

inline constexpr int kEaseCount = 36;

// The eased fraction for a time fraction t in [0, 1]. 0 maps to 0 and 1 to 1
// for every curve; elastic and back overshoot in between.
float EvaluateEase(Ease ease, float t);

// 0..35 as numbered above; -1 (and any other number) gives Default, and a
// number other than -1 outside the table is logged.
Ease EaseFromNumber(int number);

// Case-insensitive name as listed in docs/tween.md ("Linear", "InQuad",
// "OutBack", "InOutFlash", "Default"). Unknown names give no value.
std::optional<Ease> EaseFromName(std::string_view name);

// The canonical name ("OutBack"); "Default" for 0.
std::string_view EaseName(Ease ease);

}  // namespace engine
