/*
 * Turns named animation messages into calls of handlers that the menu form installs.
 * RegisterMessages ties each event name to a method, and that method forwards to a stored handler
 * through Call.
 */
#include "src/screens/menu/UIMenuEvent.h"

#include "engine/core/Messages.h"

namespace avg {

namespace {

// Invoking an empty std::function throws std::bad_function_call, so an unset handler is skipped.
void Call(const UIMenuEvent::Handler& handler) {
  if (handler) handler();
}

}  // namespace

void UIMenuEvent::RegisterMessages() {
  // A function-local static is initialised once, so each form may call this from Collect without
  // registering the names again.
  static const bool registered = [] {
    using engine::Messages;
    Messages::Register<UIMenuEvent>("OnShowCompleteByAllLock", &UIMenuEvent::OnShowCompleteByAllLock);
    Messages::Register<UIMenuEvent>("OnHideCompleteByAllLock", &UIMenuEvent::OnHideCompleteByAllLock);
    Messages::Register<UIMenuEvent>("OnShowCompleteByOnlyFeelingUnlock", &UIMenuEvent::OnShowCompleteByOnlyFeelingUnlock);
    Messages::Register<UIMenuEvent>("OnHideCompleteByOnlyFeelingUnlock", &UIMenuEvent::OnHideCompleteByOnlyFeelingUnlock);
    Messages::Register<UIMenuEvent>("OnShowCompleteByAllUnlock", &UIMenuEvent::OnShowCompleteByAllUnlock);
    Messages::Register<UIMenuEvent>("OnHideCompleteByAllUnlock", &UIMenuEvent::OnHideCompleteByAllUnlock);
    return true;
  }();
  (void)registered;
}

void UIMenuEvent::OnShowCompleteByAllLock() { Call(OnShowCompleteEventByAllLock); }
void UIMenuEvent::OnHideCompleteByAllLock() { Call(OnHideCompleteEventByAllLock); }
// This case has no handler field of its own, so replacing the OnlyMarchingUnlock handlers changes
// the affection-only clips as well.
void UIMenuEvent::OnShowCompleteByOnlyFeelingUnlock() { Call(OnShowCompleteEventByOnlyMarchingUnlock); }
void UIMenuEvent::OnHideCompleteByOnlyFeelingUnlock() { Call(OnHideCompleteEventByOnlyMarchingUnlock); }
void UIMenuEvent::OnShowCompleteByAllUnlock() { Call(OnShowCompleteEventByAllUnlock); }
void UIMenuEvent::OnHideCompleteByAllUnlock() { Call(OnHideCompleteEventByAllUnlock); }

}  // namespace avg
