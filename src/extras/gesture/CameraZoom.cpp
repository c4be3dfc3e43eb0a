/*
 * Turns pinch steps and per-frame easing into one zoom amount and applies it to the camera.
 * UpdateZoom writes the amount at once and stops the easing; Update eases it back to the ideal
 * amount while bSetToIdeal is set. Both go through SetZoomAmount, which fires the threshold
 * callbacks and then moves or resizes the camera from the recorded defaults.
 */
#include "src/extras/gesture/CameraZoom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace avg {

void CameraZoom::SetDefaults() {
  defaultPos = Owner().Position();
  if (engine::Camera* camera = Owner().GetComponent<engine::Camera>()) defaultOrthoSize = camera->OrthographicSize();
}

void CameraZoom::Update() {
  if (!bSetToIdeal) return;
  const float t = std::clamp(engine::Time::DeltaTime() * SmoothSpeed, 0.0f, 1.0f);
  SetZoomAmount(zoomAmount + (idealZoomAmount - zoomAmount) * t);
  // Keeps the pinch amount in step with the eased one, so the next pinch continues from what is on
  // screen.
  SetImmediateZoomAmount(zoomAmount);
}

void CameraZoom::UpdateZoom(float zoom) {
  // With the default ranges, a step of 1 at amount 14 asks for 19: the camera goes to 18, while
  // the ideal amount stays at 14.
  SetImmediateZoomAmount(immediateZoomAmount + zoomSpeed * zoom);
  SetIdealZoomAmount(immediateZoomAmount);
  SetZoomAmount(immediateZoomAmount);
  bSetToIdeal = false;
}

void CameraZoom::SetIdealZoomAmount(float v) { idealZoomAmount = std::clamp(v, minZoomAmount, maxZoomAmount); }
void CameraZoom::SetImmediateZoomAmount(float v) {
  immediateZoomAmount = std::clamp(v, minImmZoomAmount, maxImmZoomAmount);
}

void CameraZoom::SetZoomAmount(float v) {
  if (v == zoomAmount) return;
  const float old = zoomAmount;
  zoomAmount = std::clamp(v, minImmZoomAmount, maxImmZoomAmount);
  // Landing exactly on the threshold fires neither callback; leaving it does.
  if (old <= TriggerZoomAmount && TriggerZoomAmount < zoomAmount) {
    if (ZoomAmount_TriggerIn) ZoomAmount_TriggerIn();
  } else if (old >= TriggerZoomAmount && TriggerZoomAmount > zoomAmount) {
    if (ZoomAmount_TriggerOut) ZoomAmount_TriggerOut();
  }
  Apply();
}

float CameraZoom::CameraFov() const {
  engine::Camera* camera = Owner().GetComponent<engine::Camera>();
  return camera ? camera->OrthographicSize() : 0;
}
void CameraZoom::SetCameraFov(float v) {
  if (engine::Camera* camera = Owner().GetComponent<engine::Camera>()) camera->SetOrthographicSize(v);
}

void CameraZoom::Apply() {
  if (zoomMethod == ZoomMethod::Position) {
    Owner().SetPosition(defaultPos + Owner().Forward() * zoomAmount);
  } else {
    SetCameraFov(std::max(defaultOrthoSize - zoomAmount, 0.1f));
  }
}

}  // namespace avg
