#pragma once
// Sets the talk type (the window layout) of the lines queued after it. The
// type changes as the script creates the command, since the lines read it
// while they are queued; when the command runs it only counts itself.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class TalkTypeAction : public PassThroughAction {
 public:
  // "talktype:{0}"; without an integer there, nothing changes.
  explicit TalkTypeAction(std::string_view text);
};

}  // namespace avg
