#pragma once
// Tween 8: a layer's fade mask clears. The mask fades to the record's alpha
// (and its colour text's colour, or its own); when it has, the layer's
// fade-out entry leaves the stage-state record and the mask goes back to the
// pool, whatever alpha it reached. On a layer without a fade mask a fade-in
// also ends a covering slide-out: that slide mask and its entry go first.
#include <functional>

#include "src/stage/tweens/BaseTween.h"

namespace avg {

class FadeInTween : public BaseTween {
 public:
  engine::GameObject* GetTarget() override;
  void Execute() override;
  // While isWait (never set) waits for the layer's fade-out entry.
  void Update(float time) override;
  void TweenDispose() override;
  // The older one-shot form; nothing calls it.
  bool OldExecute(Callback callback) override;

  bool isWait = false;

 private:
  void OnFadeInComplete();
};

}  // namespace avg
