#pragma once
// Removes every character and cut-in at once: it inserts one removal tween
// command per character and cut-in on stage, and a batch command over
// exactly those, right after itself, so the story waits until every removal
// has ended (with nothing on stage the batch has no members and completes
// at once). It also forgets the eye and mouth animators.
//
// Made by the character manager's remove-all call it stands straight in the
// task list and reports to no batch; made by a script by class name it is a
// batch member and reports its end.
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class RoleDelAllAction : public ActionBase {
 public:
  // `text` is the removals' duration in seconds; 0 when it does not read.
  explicit RoleDelAllAction(std::string_view text = {}, bool straight = false);

  void Do() override;

  // The text a duration is passed through.
  static std::string TextOf(float seconds);

  float time = 0;

 private:
  bool m_straight;
};

}  // namespace avg
