#pragma once

namespace avg {

// The direction of a slide; None for a word that names no direction.
enum class TweenDirection : int {
  None = -1,
  Up = 0,
  Right = 1,
  Down = 2,
  Left = 3,
  InOutLR = 4,
  OutInLR = 5,
  InOutUD = 6,
  OutInUD = 7,
  Fade = 8,
};

}  // namespace avg
