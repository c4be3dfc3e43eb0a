#pragma once

namespace avg {

// What a tap on the full-screen click mask means. In None the mask lets every
// tap through; in the others it catches the tap.
enum class ENUM_MASK_STATE {
  None = 0,
  Movie = 1,       // a full-screen movie plays: a tap stops it
  HideUI = 2,      // the story's windows are hidden by the quick menu
  EffectPlay = 3,  // a stage effect that swallows taps plays
};

}  // namespace avg
