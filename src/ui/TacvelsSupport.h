#pragma once
// Keeps touches that land on interface elements away from the touch
// gestures (drags and pinches on the stage or a picture behind them):
// installed as the gestures' global touch filter before its first frame. An
// element that must let gestures through carries the tag "TacvelPass".
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace avg {

class TacvelsSupport : public engine::Component {
 public:
  void Start() override;
  bool ShouldProcessTouch(int fingerIndex, engine::Vec2 position);
  // True when some element under the position is not tagged "TacvelPass".
  bool IsPointerOverUIObject(engine::Vec2 position);

 private:
  int tmp = 0;
};

}  // namespace avg
