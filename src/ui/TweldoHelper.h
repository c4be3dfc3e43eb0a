#pragma once
// Ids for the tweens an interface animation starts: the animated object and
// the kind of animation, so that a new animation of one kind on one object
// can first stop the old one, whoever started it.
#include <string>

#include "engine/tween/Tween.h"

namespace engine { class GameObject; }

namespace avg {

class TweldoHelper {
 public:
  enum class ETweenType : int {
    ETT_None = 0,
    ETT_Color = 1,
    ETT_Move = 2,
    ETT_Scale = 3,
    ETT_Rotate = 4,
    ETT_Text = 5,
    ETT_FillAmount = 6,
    ETT_CustomProp_CameraZoom = 7,
  };

  static const char* TypeName(ETweenType eType);
  // "<object's hash>-<kind name>", e.g. "1234-ETT_Move".
  static std::string GenId(const engine::GameObject* trans, ETweenType eType);
  // A new, empty sequence carrying that id.
  static engine::Sequence GetSequence(const engine::GameObject* trans, ETweenType eType);
  // Stops every tween with that id, completing each first when bComplete;
  // nothing when there is none.
  static void KillTweener(const engine::GameObject* trans, ETweenType eType, bool bComplete);

  // Holds the per-frame fill animation; nothing in the game sets it.
  static bool IsPaused();
  static void SetIsPaused(bool paused);
};

}  // namespace avg
