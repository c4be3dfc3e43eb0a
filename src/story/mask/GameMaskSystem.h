#pragma once
// The state of the full-screen click mask: a single value that says whether
// the mask catches taps and what a caught tap does. It is never saved, and
// leaving a story does not reset it; only its writers change it.
#include "src/story/mask/ENUM_MASK_STATE.h"

namespace avg {

class GameMaskSystem {
 public:
  void SetState(ENUM_MASK_STATE state) { m_maskstate = state; }
  void ResetMaskState() { m_maskstate = ENUM_MASK_STATE::None; }
  ENUM_MASK_STATE GetMaskState() const { return m_maskstate; }

  // Acts on a tap the mask caught. In Movie it stops the playing movie; the
  // state stays Movie until the movie player resets it at the movie's end,
  // so a second tap before then asks the player to stop again, which does
  // nothing once it no longer plays. In HideUI it brings back the talk
  // window and the choice form the quick menu hid and lets taps through
  // again (that tap is not an advance tap). In EffectPlay the tap is
  // swallowed until the effect system resets the state.
  void OnMaskClick();

  // Whether the mask catches taps: only in a state other than None.
  bool CatchesTaps() const { return m_maskstate != ENUM_MASK_STATE::None; }

 private:
  ENUM_MASK_STATE m_maskstate = ENUM_MASK_STATE::None;
};

}  // namespace avg
