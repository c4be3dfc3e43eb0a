#pragma once
// The restrictions in force on the player's inputs, as one bit set. The
// wait command reads it to hold its full time in the skip modes and the
// application root mirrors the menu bit into its hide-menu flag. Nothing in
// the engine sets bits; the operations are there for the story's side.
//
// One instance, made on first use and kept for the run (the story's
// teardowns leave it as it is); it starts again empty with the next run.
// Main thread only.
#include "src/story/runner/RestrictType.h"

namespace avg {

class AVGRestrictSystem {
 public:
  static AVGRestrictSystem& Instance();

  RestrictType CurRestrictType() const { return m_cur; }
  void SetCurRestrictType(RestrictType type) { m_cur = type; }
  void AddRestrictType(RestrictType type) { m_cur = m_cur | type; }
  void RemoveRestrictType(RestrictType type) { m_cur = m_cur & ~type; }
  // Every bit of `type` is set (so None always is).
  bool ContainsRestrictType(RestrictType type) const { return (m_cur & type) == type; }
  // Skipping or the automatic mode is forbidden: speed changes are off.
  bool IsRestrictSpeed() const {
    return (m_cur & (RestrictType::RESTRICT_INPUT_SKIP | RestrictType::RESTRICT_INPUT_AUTO |
                     RestrictType::RESTRICT_INPUT_MANUAL_SKIP)) != RestrictType::None;
  }

 private:
  RestrictType m_cur = RestrictType::None;
};

}  // namespace avg
