/*
 * Steps a camera move on the manager's draw event until it ends or a skip mode cuts it short. Do
 * sets the state to Complete as soon as stepping starts, so the state does not tell whether the
 * move still runs.
 */
#include "src/stage/camera/CameraTween.h"

#include "src/core/GameRegistry.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {

// The draw handler captures this, so it must be unsubscribed before the tween is gone.
CameraTween::~CameraTween() { LeaveDrawEvent(); }

bool CameraTween::Skipping() {
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  return modes && modes->IsSkipping();
}

void CameraTween::Do() {
  StartStepping();
  state = ActionState::Complete;
}

void CameraTween::StartStepping() {
  if (m_draw) return;
  CameraManager* cameras = GameRegistry::Get<CameraManager>();
  if (!cameras) {
    // Nothing would ever step it.
    EndNow();
    return;
  }
  m_draw = cameras->AddDrawEvent([this](float time) { Run(time); });
}

void CameraTween::Run(float time) {
  if (Skipping()) {
    EndNow();
    return;
  }
  // Exec passes over runs at rest, so their values are read in first.
  camArgs.Update();
  camArgs.Exec(time);
  Refresh();
  if (camArgs.IsExec()) return;
  LeaveDrawEvent();
  state = ActionState::Complete;
  CameraEnd();
}

void CameraTween::ApplyEnd() {
  camArgs.Finish();
  Refresh();
}

void CameraTween::EndNow() {
  LeaveDrawEvent();
  ApplyEnd();
  state = ActionState::Complete;
  CameraEnd();
}

void CameraTween::CameraEnd() {
  if (m_ended) return;
  // Set before the report, so a call back into here cannot report twice.
  m_ended = true;
  ReportEnd();
}

void CameraTween::LeaveDrawEvent() {
  if (!m_draw) return;
  if (CameraManager* cameras = GameRegistry::Get<CameraManager>()) cameras->RemoveDrawEvent(*m_draw);
  m_draw.reset();
}

}  // namespace avg
