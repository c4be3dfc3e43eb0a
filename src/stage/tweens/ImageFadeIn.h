#pragma once
// Tween id 4: a background (by seed), foreground or item picture fades in to
// the command's alpha over its time after its delay, then its group is
// raised (a background's only when asked). The picture's record carries the
// target alpha from the moment the fade starts, so a save taken during the
// fade rebuilds it visible; the completion writes it again. In the skip
// modes the alpha is set at once.
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class ImageFadeIn : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void OnImageFadeInComplete();

 private:
  // Writes the target alpha into the picture's record.
  void RecordAlpha() const;
  // Brings the picture's group to the top (a background's only when asked).
  void RaiseGroup() const;

  int _bgseed = 0;
};

}  // namespace avg
