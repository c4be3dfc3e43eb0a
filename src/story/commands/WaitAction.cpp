/*
 * Turns the "t" text into a checked number of seconds, then hands the wait to ScriptWaitSystem,
 * whose callback completes the command. The constructor settles bad times, so Do only has to
 * decide whether a skip mode shortens the wait to zero.
 */
#include "src/story/commands/WaitAction.h"

#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGRestrictSystem.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/ScriptWaitSystem.h"

namespace avg {

WaitAction::WaitAction(std::string_view text) {
  if (std::optional<ArgDict> parsed = SetArgs(text)) dict = std::move(*parsed);
  auto t = dict.find("t");
  if (t == dict.end()) {
    Log::Error("WaitAction: \"{0}\" has no wait time \"t\" in seconds; it waits 0 seconds", text);
    return;
  }
  std::optional<float> seconds = AVGUtils::ParseFloat(t->second);
  if (!seconds || std::isnan(*seconds)) {
    Log::Error("WaitAction: the wait time \"t:{0}\" is not a number of seconds; it waits 0 seconds", t->second);
    // Returning early leaves waiting at its initial 0.
    return;
  }
  if (*seconds < 0 || !std::isfinite(*seconds)) {
    // A negative wait would never end; an endless one holds the story for good.
    Log::Warning("WaitAction: the wait time {0} is not a time to wait; it waits 0 seconds", t->second);
    *seconds = 0;
  }
  waiting = *seconds;
}

void WaitAction::Do() {
  Log::Plain::Debug(engine::Format("{0}: Do ({1})", ClassName(), args));
  // Set before StartWait, so that a callback made during that call would not have its Complete
  // state overwritten with Running.
  state = ActionState::Running;
  float time = waiting;
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  const ENUM_SPEEDMODE mode = modes ? modes->CurSpeedMode() : ENUM_SPEEDMODE::Normal;
  if ((mode == ENUM_SPEEDMODE::SpeedForce || mode == ENUM_SPEEDMODE::SpeedRead) &&
      !AVGRestrictSystem::Instance().IsRestrictSpeed())
    time = 0;
  ScriptWaitSystem* timer = GameRegistry::Get<ScriptWaitSystem>();
  if (!timer) {
    Log::Error("WaitAction: no wait timer; the wait of {0} seconds ends at once", time);
    OnComplete();
    return;
  }
  // The callback holds a weak pointer on purpose: a shared copy would keep the token alive,
  // expired would stay false, and the callback could reach a destroyed command.
  std::weak_ptr<const int> life = m_life;
  timer->StartWait(
      time,
      [this, life] {
        if (!life.expired()) OnComplete();
      },
      m_life);
}

void WaitAction::OnComplete() {
  // Makes a second call harmless, so the batch gets one end report from this command.
  if (state == ActionState::Complete) return;
  ReportEnd();
  state = ActionState::Complete;
}

engine::Routine WaitAction::Recover() { co_await engine::NextFrame{}; }

}  // namespace avg
