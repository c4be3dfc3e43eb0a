#pragma once
// Holds the story for a number of seconds ("t"), counted by the one timer
// of ScriptWaitSystem. In the two skip modes the wait lasts zero seconds,
// unless speed changes are restricted. While it waits the command stays
// Running at its place in the task list, so the members queued after it in
// the same batch start only when it is over; it then reports its end once.
//
// A text without "t", or with a "t" that is not a number, is logged and the
// command waits 0 seconds, so the batch it belongs to still closes. A
// negative or endless time waits 0 seconds, with a warning.
#include <memory>
#include <string_view>

#include "engine/core/Routine.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class WaitAction : public ActionBase {
 public:
  explicit WaitAction(std::string_view text);

  void Do() override;
  // The timer counts; nothing to do per frame.
  void Update(float) override {}
  // The older driver's fast replay passes over waits.
  engine::Routine Recover() override;

  float Waiting() const { return waiting; }
  const AVGUtils::StringDict& Dict() const { return dict; }

 private:
  void OnComplete();

  AVGUtils::StringDict dict;
  float waiting = 0;
  // Held by the command only: the timer's handler checks it before touching
  // the command, and the timer drops a wait whose owner is gone.
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

}  // namespace avg
