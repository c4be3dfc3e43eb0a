/*
 * Puts the answers of a plain choice on screen, and completes at once when restored.
 */
#include "src/story/older/SelectAction.h"

#include "src/state/Setting.h"
#include "src/story/older/AVGStage.h"

namespace avg {

SelectAction* SelectAction::instance = nullptr;

void SelectAction::Do() {
  instance = this;
  state = ActionState::Running;
  AVGStage::ClearAllSelection2();
  for (const Selection& s : p.Sel) AVGStage::AddSelection(s.Content, s.SelectStory);
  Setting::TryRidMode();
}

void SelectAction::End() {
  // Another choice may have taken over `instance` already; its pointer must stay.
  if (instance == this) instance = nullptr;
}

engine::Routine SelectAction::Recover() {
  state = ActionState::Complete;
  co_return;
}

}  // namespace avg
