/*
 * Fills the shared animation settings from a template, with each present value serving as the
 * default for its field. A failed easing or target clears the usable flag, which Load never sets
 * back to true.
 */
#include "src/ui/anim/AnimStandAloneFields.h"

#include "src/ui/anim/AnimFields.h"

namespace avg {

void AnimTiming::Load(const engine::TemplateFields& f, bool hasEase) {
  Duration = f.Float("Duration", Duration);
  Delay = f.Float("Delay", Delay);
  if (hasEase) {
    if (auto ease = AnimFields::ReadEase(f, "easeType", easeType)) {
      easeType = *ease;
    } else {
      usable = false;
    }
  }
  InvokeTime = f.Float("InvokeTime", InvokeTime);
  PlayOnStart = f.Bool("PlayOnStart", PlayOnStart);
  if (auto target = AnimFields::ReadTarget(f, "TargetTransform", TargetTransform)) {
    TargetTransform = *target;
  } else {
    usable = false;
  }
}

}  // namespace avg
