#pragma once
// Two hooks for the story's side to refresh or clear the talk window with
// page data of its own. Nothing in the engine sets or calls them; each call
// does nothing while its hook is empty.
//
// One instance, made on first use; it starts again empty with the next run.
#include <functional>

#include "src/story/talk/TalkViewModel.h"

namespace avg {

class RegisterUIEvent {
 public:
  static RegisterUIEvent& Instance();

  std::function<void(const TalkViewModel&)> RefreshTalkViewEvent;
  std::function<void()> ClearTalkViewEvent;

  void RefreshTalkView(const TalkViewModel& model) {
    if (RefreshTalkViewEvent) RefreshTalkViewEvent(model);
  }
  void ClearTalkView() {
    if (ClearTalkViewEvent) ClearTalkViewEvent();
  }
};

}  // namespace avg
