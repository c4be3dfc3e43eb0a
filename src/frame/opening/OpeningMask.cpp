/*
 * Turns clicks on its own object's button into an early end of the current logo, by writing
 * OpeningLogo's countdown directly.
 */
#include "src/frame/opening/OpeningMask.h"

#include "engine/canvas/Button.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/frame/opening/OpeningLogo.h"

namespace avg {

void OpeningMask::LoadFields(const engine::TemplateFields& fields) {
  logoScript = fields.ComponentRef<OpeningLogo>("logoScript");
}

void OpeningMask::OnCloned(const engine::CloneMap& map) { logoScript = map.Map(logoScript); }

void OpeningMask::Awake() {
  engine::Button* button = Owner().GetComponent<engine::Button>();
  m_MaskBtn = button;
  if (!button) {
    Log::Plain::Error(engine::Format("[OpeningMask] {0} has no button: the logos cannot be skipped", Owner().Name()));
    return;
  }
  // The listener holds a Ref instead of a bare pointer, so a click after the mask is gone does
  // nothing.
  engine::Ref<OpeningMask> self(this);
  button->OnClick().AddListener([self] {
    if (OpeningMask* mask = self.Get()) mask->OnMaskClick();
  });
}

void OpeningMask::OnMaskClick() {
  if (OpeningLogo* logo = logoScript.Get()) {
    // Any value at or below 0 fails the logo's countdown test, so its next unpaused Update goes on
    // to the following picture.
    logo->m_curTime = -1;
    return;
  }
  Log::Plain::Error(engine::Format("[OpeningMask] {0} has no logo to skip", Owner().Name()));
}

}  // namespace avg
