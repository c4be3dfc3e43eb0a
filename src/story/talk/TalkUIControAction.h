#pragma once
// Opens ("control:1") or closes ("control:0") the talk window. The text
// type follows at once, as the script creates the command, so the lines
// the script queues after a close are dropped and those after an open go
// to the talk window; the window itself opens or closes when the command
// runs, and the stage state records an open window.
#include <string>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class TalkUIControAction : public PassThroughAction {
 public:
  explicit TalkUIControAction(std::string_view text);

  void Do() override;
  // `isPre`: the script is still queueing (the window stays as it is).
  void Execute(bool isPre);
  // The "control" value, or "" when absent.
  const std::string& Control() const { return m_control; }

 private:
  std::string m_control;
};

}  // namespace avg
