/*
 * Turns one command into a group of removal commands. The character and cut-in models write the
 * removal texts, each text becomes a TweenAction, and a BatchAction over those tweens closes the
 * list that is inserted after the current command. This action completes within Do itself; waiting
 * for the removals is left to the batch.
 */
#include "src/stage/characters/RoleDelAllAction.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"

namespace avg {

RoleDelAllAction::RoleDelAllAction(std::string_view text, bool straight) : m_straight(straight) {
  args = std::string(text);
  // Text that does not parse, or parses to infinity or NaN, leaves time at 0, while args keeps the
  // raw text for the log.
  if (std::optional<float> t = AVGUtils::ParseFloat(text); t && std::isfinite(*t)) time = *t;
}

std::string RoleDelAllAction::TextOf(float seconds) { return AVGUtils::NumberText(seconds); }

void RoleDelAllAction::Do() {
  Log::Plain::Debug(engine::Format("RoleDelAllAction: Do ({0})", args));
  std::vector<std::string> texts;
  if (RoleManager* roles = GameRegistry::Get<RoleManager>()) texts = roles->GetDelAllRoleArgs(time);
  if (CutInManager* cutins = GameRegistry::Get<CutInManager>())
    for (std::string& text : cutins->GetAllCutInArgs(time)) texts.push_back(std::move(text));
  AVGModule* module = AVGModule::Current();
  AVGActionManager::TaskList list;
  std::vector<ActionBase*> members;
  list.reserve(texts.size() + 1);
  for (const std::string& text : texts) {
    auto tween = std::make_unique<TweenAction>(text);
    // The pointer is taken before the move below: the task list owns the tween and the batch only
    // refers to it, so both go into the same list.
    members.push_back(tween.get());
    list.push_back(std::move(tween));
  }
  if (module && module->CurAM()) {
    list.push_back(std::make_unique<BatchAction>(std::move(members), GameRegistry::Get<BatchSystem>()));
    module->AddActionListLaterCurrentAction(std::move(list));
  } else if (!texts.empty()) {
    Log::Plain::Error("RoleDelAllAction: no task list to hold the removals; the characters stay");
  }
  if (RoleManager* roles = GameRegistry::Get<RoleManager>()) roles->ClearAnim();
  state = ActionState::Complete;
  if (!m_straight) ReportEnd();
}

}  // namespace avg
