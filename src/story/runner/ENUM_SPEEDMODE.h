#pragma once
// How the story advances: by tap, by itself after a wait, or skipping.
#include <cstdint>

namespace avg {

enum class ENUM_SPEEDMODE : std::int32_t {
  Normal = 0,      // the player taps to go on
  Auto = 1,        // each line goes on by itself after the automatic wait
  SpeedForce = 2,  // forced skip: all text
  SpeedRead = 3,   // read skip: stops at the first unread line
};

// The two skip modes: every stage animation ends at once and every timed
// wait is zero.
inline bool IsSkipMode(ENUM_SPEEDMODE mode) {
  return mode == ENUM_SPEEDMODE::SpeedForce || mode == ENUM_SPEEDMODE::SpeedRead;
}

}  // namespace avg
