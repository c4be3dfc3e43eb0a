#pragma once
// The fields the stand-alone animations share, and their reading.
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "src/ui/anim/AnimEvent.h"

namespace avg {

struct AnimTiming {
  float Duration = 1;
  float Delay = 0;
  engine::Ease easeType = engine::Ease::Linear;
  float InvokeTime = 0;
  bool PlayOnStart = false;
  engine::Ref<engine::GameObject> TargetTransform;
  // False once a field could not be read: the animation then stays still.
  bool usable = true;

  void Load(const engine::TemplateFields& f, bool hasEase = true);
};

}  // namespace avg
