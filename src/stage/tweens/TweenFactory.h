#pragma once
// Makes the stage tween of an id text ("6" a slide-in, "9" a fade-out).
#include <memory>
#include <string_view>

#include "src/stage/tweens/BaseTween.h"

namespace avg {

class TweenFactory {
 public:
  TweenFactory() = delete;

  // The id as a 32-bit decimal integer (optional sign, blanks around it);
  // a new, uninitialised tween for 0 to 13 (0-3 the characters', 4-10 the
  // pictures', masks' and backgrounds', 11-13 the cut-ins'), none for a text
  // that is no number or for any other number (logged).
  static std::unique_ptr<BaseTween> GetTween(std::string_view id);
};

}  // namespace avg
