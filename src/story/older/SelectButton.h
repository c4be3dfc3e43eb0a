#pragma once
// The choice buttons of the older driver: clones of the stage's templates.
// A plain button calls a script file; a function button calls a story
// function, may store the answer number (from 1) as an integer preference
// and records the answer for the older back-log.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace avg {

class SelectButton : public engine::Component {
 public:
  // Ends the shown choice (the head command), hides both panels and calls
  // the script file `onClick`.
  void onButton();

  std::string Content;
  std::string onClick;
};

class SelectButtonFunction : public engine::Component {
 public:
  // Ends the head command, hides both panels, stores index + 1 under
  // `chooseValue` when it is set, calls the story function `onClick` and
  // records the answer.
  void onButton();

  std::string Content;
  std::string onClick;
  std::int32_t index = 0;
  std::string chooseValue;
};

}  // namespace avg
