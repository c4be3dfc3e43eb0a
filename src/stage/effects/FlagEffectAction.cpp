/*
 * Turns a script command's text into a play number and a variant name and hands both to
 * EffectSystem; the end is reported directly or, while skipping, through an EffectWait shared with
 * the effect's callback.
 */
#include "src/stage/effects/FlagEffectAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/effects/EffectSystem.h"
#include "src/stage/effects/EffectWait.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

FlagEffectAction::FlagEffectAction(std::string_view text) {
  sd = SetArgs(text, SaveCond::TillRemove).value_or(ArgDict{});
  if (auto it = sd.find("fileno"); it != sd.end()) {
    if (std::optional<int> id = AVGUtils::ParseInt(it->second)) fileno = *id;
    else Log::Warning("FlagEffectAction: play number \"{0}\" is not a whole number; 0 is used ({1})", it->second, args);
  }
  auto index = sd.find("index");
  auto value = sd.find("value");
  // Index 1 and value 2 give "1_2"; with either key absent the flag stays empty.
  if (index != sd.end() && value != sd.end()) flag = index->second + "_" + value->second;
}

void FlagEffectAction::Do() {
  Log::Plain::Debug(engine::Format("FlagEffectAction: Do ({0})", args));
  state = ActionState::Complete;
  AVGSpeedModeSystem* speed = GameRegistry::Get<AVGSpeedModeSystem>();
  const bool skipping = speed && speed->IsSkipping();
  EffectSystem::Handle handle;
  if (skipping) {
    m_wait = EffectWait::Start(EndTicket(), false);
    // The callback holds its own reference, so the wait lives on even if this action is destroyed
    // first.
    handle = [wait = m_wait] { wait->Complete(); };
  }
  // With no EffectSystem to take the handle it is called here; otherwise a skip would wait for the
  // return to Normal.
  if (EffectSystem* effects = GameRegistry::Get<EffectSystem>()) effects->PlayEffectByFlag(fileno, flag, std::move(handle), args);
  else if (handle) handle();
  if (!skipping) OnComplete();
}

void FlagEffectAction::OnComplete() {
  if (m_wait) m_wait->Complete();
  else ReportEnd();
}

}  // namespace avg
