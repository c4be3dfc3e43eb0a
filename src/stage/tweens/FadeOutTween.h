#pragma once
// Tween 9: a fade mask covers a layer. The layer's mask (made when missing)
// starts transparent and fades to the record's alpha in its colour text's
// colour (or its own); when it has, the command's text becomes the layer's
// fade-out entry of the stage-state record, so a loaded save covers the
// layer again. The mask stays.
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class FadeOutTween : public BaseTween {
 public:
  engine::GameObject* GetTarget() override;
  void Execute() override;

 private:
  void OnFadeOutComplete();
};

}  // namespace avg
