#pragma once
// Tween id 5: a picture goes. A foreground or item fades to the command's
// alpha and is then cleared (its record removed at the end). A background -
// the current one when the fade starts - loses its record at once, is held
// fully opaque for the fade's time while the new background fades in above
// it, and goes back to the pool once the background above it is opaque, so
// a cross-fade never shows the empty stage. In the skip modes it ends at
// once. The command is not held: only its batch waits for the end.
#include "src/stage/tweens/BaseTween.h"

namespace avg {

class ImageFadeOut : public BaseTween {
 public:
  void Execute() override;
  engine::GameObject* GetTarget() override;
  void TweenDispose() override;
  void OnImageFadeOutComplete();
  // The older one-shot form; nothing calls it. Keeps `callback`, fades the
  // picture to the record's alpha over its time with its easing and calls
  // the callback at the end (TweenComplete): no record change, no removal.
  // True, also when there is no picture to fade.
  bool OldExecute(Callback callback) override;
  // The older form's end: the kept callback.
  void TweenComplete();

 private:
  // The older form's callback (the command's own stays in the base).
  Callback _func;
  int _bgseed = 0;
};

}  // namespace avg
