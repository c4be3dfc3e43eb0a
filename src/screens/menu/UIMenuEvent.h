#pragma once
// Receiver of the in-game menu's animation events, on the menu form's root
// object beside its animator: each show and hide clip raises one entry
// point by the unlock state it was made for, and each entry point calls its
// handler when one is set.
#include <functional>

#include "engine/core/Component.h"

namespace avg {

class UIMenuEvent : public engine::Component {
 public:
  using Handler = std::function<void()>;

  // Makes the entry points reachable by the clips' event names (once).
  static void RegisterMessages();

  void OnShowCompleteByAllLock();
  void OnHideCompleteByAllLock();
  // The affection-only clips call the handlers named after the chapters.
  void OnShowCompleteByOnlyFeelingUnlock();
  void OnHideCompleteByOnlyFeelingUnlock();
  void OnShowCompleteByAllUnlock();
  void OnHideCompleteByAllUnlock();

  Handler OnShowCompleteEventByAllLock;
  Handler OnHideCompleteEventByAllLock;
  Handler OnShowCompleteEventByOnlyMarchingUnlock;
  Handler OnHideCompleteEventByOnlyMarchingUnlock;
  Handler OnShowCompleteEventByAllUnlock;
  Handler OnHideCompleteEventByAllUnlock;
};

}  // namespace avg
