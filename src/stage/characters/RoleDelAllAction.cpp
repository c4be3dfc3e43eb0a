#include "src/stage/characters/RoleDelAllAction.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Format.h"
#include "src/core/GameEntry.h"
#include "src/core/GameSystemManager.h"
#include "src/core/Log.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/stage/tweens/TweenArgs.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/runner/BatchAction.h"

namespace avg {

RoleDelAllAction::RoleDelAllAction(std::string_view text, bool straight) : m_straight(straight) {
  args = std::string(text);
  if (std::optional<float> t = AVGUtils::ParseFloat(text); t && std::isfinite(*t)) time = *t;
}

std::string RoleDelAllAction::TextOf(float seconds) { return AVGUtils::NumberText(seconds); }

void RoleDelAllAction::Do() {
  Log::Plain::Debug(engine::Format("RoleDelAllAction: Do ({0})", args));
  std::vector<std::string> texts;
  if (RoleManager* roles = GameEntry::RoleManager()) texts = roles->GetDelAllRoleArgs(time);
  if (CutInManager* cutins = GameEntry::CutInManager())
    for (std::string& text : cutins->GetAllCutInArgs(time)) texts.push_back(std::move(text));
  AVGModule* module = AVGModule::Current();
  AVGActionManager::TaskList list;
  std::vector<ActionBase*> members;
  list.reserve(texts.size() + 1);
  for (const std::string& text : texts) {
    auto tween = std::make_unique<TweenAction>(text);
    members.push_back(tween.get());
    list.push_back(std::move(tween));
  }
  if (module && module->CurAM()) {
    GameSystemManager* systems = GameEntry::GameSystem();
    list.push_back(std::make_unique<BatchAction>(std::move(members), systems ? systems->BatchSystem() : nullptr));
    module->AddActionListLaterCurrentAction(std::move(list));
  } else if (!texts.empty()) {
    Log::Plain::Error("RoleDelAllAction: no task list to hold the removals; the characters stay");
  }
  if (RoleManager* roles = GameEntry::RoleManager()) roles->ClearAnim();
  state = ActionState::Complete;
  if (!m_straight) ReportEnd();
}

}  // namespace avg
