#pragma once
// Advance modes (normal, automatic, forced skip, read skip): the current
// mode, the player's switches, the pause around a choice, the typing time of
// a line and the wait after it. The mode is what every animation and wait
// of the stage reads for the skip rule (IsSkipping). The mode badge
// (UISpeedMode) is shown while a mode other than normal was last set by a
// switch or a resume.
//
// Created with the second wave of the system manager; main thread only.
#include <cstdint>
#include <functional>
#include <list>

#include "src/story/runner/ENUM_SPEEDMODE.h"

namespace avg {

class GameMenuSetting;

class AVGSpeedModeSystem {
 public:
  using Handler = std::function<void()>;
  using HandlerId = std::list<Handler>::const_iterator;

  ENUM_SPEEDMODE CurSpeedMode() const { return m_curSpeedMode; }
  void SetCurSpeedMode(ENUM_SPEEDMODE mode) { m_curSpeedMode = mode; }
  ENUM_SPEEDMODE OldSpeedMode() const { return m_oldSpeedMode; }
  bool IsPause() const { return isPause; }
  // The skip rule: animations end at once and waits are zero.
  bool IsSkipping() const { return IsSkipMode(m_curSpeedMode); }

  // Fired when the mode is set back to normal by ChangeNormalMode; the
  // handlers stay registered.
  HandlerId AddResumeSpeedModelEvent(Handler handler);
  void RemoveResumeSpeedModelEvent(HandlerId id);
  bool IsResumeSpeedModeHandleEmpty() const { return m_ResumeSpeedModeHandle.empty(); }

  // Length of the text being shown, in 16-bit text units.
  void SetTextLength(std::int32_t len) { TextLength = len; }
  std::int32_t GetTextLength() const { return TextLength; }
  // Typing time in seconds: the length over the player's text speed.
  float GetCurSpeedValue() const;
  // Wait after a complete line in seconds (0 in normal mode).
  float GetCurWaitValue() const;

  void ChangeAutoMode();
  void ChangeSpeedMode();
  void ChangeNormalMode(bool isCloseQuickMenu = false);
  void PauseSpeedMode(bool closeUI);
  void ResumeSpeedMode();
  // Mode and remembered mode normal, not paused: a story is left or restarted.
  void ResumeAndStopSpeedMode();
  // Mode normal; the remembered mode and the pause stay.
  void Dispose() { m_curSpeedMode = ENUM_SPEEDMODE::Normal; }
  void Update() {}

  // Whether the badge was last shown (and not closed since).
  bool IsBadgeShown() const { return m_badgeShown; }

  // Set by the stage: a skip mode that starts stops the screen shake.
  std::function<void()> StopShakeHandle;

 private:
  void ShowBadge(ENUM_SPEEDMODE mode);
  void CloseBadge();
  static const GameMenuSetting* Settings();

  ENUM_SPEEDMODE m_curSpeedMode = ENUM_SPEEDMODE::Normal;
  ENUM_SPEEDMODE m_oldSpeedMode = ENUM_SPEEDMODE::Normal;
  bool isPause = false;
  std::int32_t TextLength = 0;
  std::list<Handler> m_ResumeSpeedModeHandle;
  bool m_badgeShown = false;
};

// The running game's mode system, or null before the second wave.
AVGSpeedModeSystem* CurrentSpeedModeSystem();

}  // namespace avg
