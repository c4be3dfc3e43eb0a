/*
 * Holds the speed mode the story text plays in and derives typing and waiting values from the
 * player's settings. Entering an automatic or skipping mode shows a badge; going back to normal
 * closes it and runs the registered handlers. A pause parks the mode in m_oldSpeedMode and blocks
 * those mode changes until one of the two resume methods lifts it.
 */
#include "src/story/runner/AVGSpeedModeSystem.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/talk/UISpeedMode.h"
#include "src/ui/UIComponent.h"

namespace avg {

AVGSpeedModeSystem* CurrentSpeedModeSystem() {
  return GameRegistry::Get<AVGSpeedModeSystem>();
}

const GameMenuSetting* AVGSpeedModeSystem::Settings() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data ? data->GetgameMenuSetting() : nullptr;
}

AVGSpeedModeSystem::HandlerId AVGSpeedModeSystem::AddResumeSpeedModelEvent(Handler handler) {
  m_ResumeSpeedModeHandle.push_back(std::move(handler));
  return std::prev(m_ResumeSpeedModeHandle.end());
}

// The id is an iterator to the stored handler, so it must come from AddResumeSpeedModelEvent and
// may be used only once.
void AVGSpeedModeSystem::RemoveResumeSpeedModelEvent(HandlerId id) { m_ResumeSpeedModeHandle.erase(id); }

float AVGSpeedModeSystem::GetCurSpeedValue() const {
  const GameMenuSetting* s = Settings();
  // The setting is kept at 1 or more; a missing one types at once rather
  // than dividing by zero.
  if (!s || s->TextSpeed <= 0) return 0;
  // The cast keeps the fraction: 25 characters at speed 10 give 2.5, not 2.
  return static_cast<float>(TextLength) / s->TextSpeed;
}

float AVGSpeedModeSystem::GetCurWaitValue() const {
  const GameMenuSetting* s = Settings();
  if (!s) return 0;
  switch (m_curSpeedMode) {
    // Higher settings shorten the wait. For a length of 50 at auto speed 3 this is 3 * (0.6 + 0.1)
    // = 2.1; the two modes below ignore the length, so a setting of 20 gives 0.01 and 1 gives 0.2.
    case ENUM_SPEEDMODE::Auto: return (6 - s->AutoModeSpeed) * (static_cast<float>(TextLength) * 0.012f + 0.1f);
    case ENUM_SPEEDMODE::SpeedForce: return (21 - s->ForceModeSpeed) * 0.01f;
    case ENUM_SPEEDMODE::SpeedRead: return (21 - s->ReadModeSpeed) * 0.01f;
    default: return 0;
  }
}

void AVGSpeedModeSystem::ChangeAutoMode() {
  if (isPause || m_curSpeedMode == ENUM_SPEEDMODE::Auto) return;
  m_curSpeedMode = ENUM_SPEEDMODE::Auto;
  ShowBadge(m_curSpeedMode);
}

void AVGSpeedModeSystem::ChangeSpeedMode() {
  if (isPause || IsSkipMode(m_curSpeedMode)) return;
  const GameMenuSetting* s = Settings();
  // isForce wins when both switches are on. With neither, or without settings, the mode stays as
  // it was.
  if (s && s->isForce) m_curSpeedMode = ENUM_SPEEDMODE::SpeedForce;
  else if (s && s->isRead) m_curSpeedMode = ENUM_SPEEDMODE::SpeedRead;
  else {
    Log::Error("SpeedModeChange Error. ");
    return;
  }
  ShowBadge(m_curSpeedMode);
  if (StopShakeHandle) StopShakeHandle();
}

void AVGSpeedModeSystem::ChangeNormalMode(bool /*isCloseQuickMenu*/) {
  m_curSpeedMode = ENUM_SPEEDMODE::Normal;
  // The parked mode is forgotten too, or a later ResumeSpeedMode would bring it back.
  m_oldSpeedMode = ENUM_SPEEDMODE::Normal;
  CloseBadge();
  // A handler may remove itself while it runs.
  for (auto it = m_ResumeSpeedModeHandle.begin(); it != m_ResumeSpeedModeHandle.end();) {
    auto next = std::next(it);
    if (*it) (*it)();
    it = next;
  }
}

void AVGSpeedModeSystem::PauseSpeedMode(bool closeUI) {
  m_oldSpeedMode = m_curSpeedMode;
  m_curSpeedMode = ENUM_SPEEDMODE::Normal;
  if (closeUI) CloseBadge();
  isPause = true;
}

// Restores the parked mode unless the player's setting for that mode says a pause ends it: a
// parked Auto with isPauseByAutoMode set comes back as Normal. Without settings the mode is
// restored. The resume handlers are not run on either path.
void AVGSpeedModeSystem::ResumeSpeedMode() {
  const GameMenuSetting* s = Settings();
  bool stops = false;
  switch (m_oldSpeedMode) {
    case ENUM_SPEEDMODE::Normal:
      m_curSpeedMode = ENUM_SPEEDMODE::Normal;
      isPause = false;
      return;
    case ENUM_SPEEDMODE::Auto: stops = s && s->isPauseByAutoMode; break;
    case ENUM_SPEEDMODE::SpeedForce: stops = s && s->isPauseByForceMode; break;
    case ENUM_SPEEDMODE::SpeedRead: stops = s && s->isPauseByReadMode; break;
    default: break;
  }
  if (stops) {
    m_curSpeedMode = ENUM_SPEEDMODE::Normal;
    m_oldSpeedMode = ENUM_SPEEDMODE::Normal;
  } else {
    m_curSpeedMode = m_oldSpeedMode;
    ShowBadge(m_curSpeedMode);
  }
  isPause = false;
}

// Lifts the pause and discards the parked mode, leaving the badge and the handlers alone.
void AVGSpeedModeSystem::ResumeAndStopSpeedMode() {
  m_curSpeedMode = ENUM_SPEEDMODE::Normal;
  m_oldSpeedMode = ENUM_SPEEDMODE::Normal;
  isPause = false;
}

void AVGSpeedModeSystem::ShowBadge(ENUM_SPEEDMODE mode) {
  m_badgeShown = true;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UISpeedMode>(SpeedModeViewModel{mode});
}

void AVGSpeedModeSystem::CloseBadge() {
  // The flag keeps the UI from being asked to close a badge that ShowBadge has not requested since
  // the last close.
  if (!m_badgeShown) return;
  m_badgeShown = false;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UISpeedMode>();
}

}  // namespace avg
