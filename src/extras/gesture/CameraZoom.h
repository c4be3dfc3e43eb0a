#pragma once
// Eases a camera's zoom towards an ideal amount, with a rubber band: a pinch
// step (UpdateZoom) may take the camera into a wider range than the ideal
// amount may reach, and once the pinch ends (StartReverseZoom) the zoom
// eases back into the narrow range. The amount moves the camera along its
// forward direction (Position) or shrinks its orthographic size (FOV, the
// only lens the engine's cameras have).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace avg {

class CameraZoom : public engine::Component {
 public:
  enum class ZoomMethod { Position = 0, FOV = 1 };

  void Awake() override { SetDefaults(); }
  void Update() override;

  // Records the camera's position and size as the zero of the zoom.
  void SetDefaults();
  // One pinch step.
  void UpdateZoom(float zoom);
  // The end of a pinch: ease back towards the ideal amount.
  void StartReverseZoom() { bSetToIdeal = true; }

  float IdealZoomAmount() const { return idealZoomAmount; }
  void SetIdealZoomAmount(float v);
  float ImmediateZoomAmount() const { return immediateZoomAmount; }
  void SetImmediateZoomAmount(float v);
  float ZoomAmount() const { return zoomAmount; }
  void SetZoomAmount(float v);
  float ZoomPercent() const { return (zoomAmount - minZoomAmount) / (maxZoomAmount - minZoomAmount); }
  float CameraFov() const;
  void SetCameraFov(float v);
  engine::Vec3 DefaultPos() const { return defaultPos; }
  void SetDefaultPos(engine::Vec3 p) { defaultPos = p; }
  float DefaultOrthoSize() const { return defaultOrthoSize; }
  void SetDefaultOrthoSize(float v) { defaultOrthoSize = v; }

  ZoomMethod zoomMethod = ZoomMethod::Position;
  float zoomSpeed = 5;
  float minZoomAmount = -12;
  float maxZoomAmount = 14;
  float minImmZoomAmount = -16;
  float maxImmZoomAmount = 18;
  float SmoothSpeed = 4;
  float TriggerZoomAmount = 0;
  std::function<void()> ZoomAmount_TriggerIn;
  std::function<void()> ZoomAmount_TriggerOut;

 private:
  void Apply();

  engine::Vec3 defaultPos;
  float defaultOrthoSize = 0;
  float idealZoomAmount = 0;
  float immediateZoomAmount = 0;
  float zoomAmount = 0;
  bool bSetToIdeal = true;
};

}  // namespace avg
