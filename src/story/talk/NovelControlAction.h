#pragma once
// Switches novel mode on ("control:novel_st") or off ("control:novel_end")
// and turns its pages ("control:novel_next_page"). The text type follows at
// once, as the script creates the command, so the lines queued after it go
// to the novel page (or nowhere); when it runs, the page follows.
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class NovelControlAction : public PassThroughAction {
 public:
  explicit NovelControlAction(std::string_view text);

  void Do() override;
};

}  // namespace avg
