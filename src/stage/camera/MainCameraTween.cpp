/*
 * Pans and zooms the node that carries the whole stage. Do reads where the node stands, gives the
 * runs their starts, collects the ends in targetPosition and targetScale and records them before
 * stepping begins. Refresh then applies the runs' current values, and ApplyEnd applies the stored
 * targets in their place.
 */
#include "src/stage/camera/MainCameraTween.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/state/GameSaveDataCommandManager.h"

namespace avg {

namespace {

// Two zooms count as the same when they agree in whole percent.
bool SameZoom(float a, float b) { return static_cast<int>(a * 100) == static_cast<int>(b * 100); }

// Prepares one zoom axis and hands back its end. An unflagged axis is parked at the present scale,
// since both axes are later written together; a zoom equal in whole percent, such as 1.204 against
// 1.209, gets no running time.
void StartZoom(AdvCameraMoveArgs& run, bool flagged, float origin, float& targetOut) {
  if (!flagged) {
    run.Init(origin);
    targetOut = origin;
    return;
  }
  targetOut = run.GetEnd();
  if (SameZoom(run.GetEnd(), origin)) {
    run.TimeArgs.FrameEnd = 0;
  } else {
    run.TimeArgs.Start = origin;
    run.Now = origin;
  }
}

// Unlike a zoom, a flagged point keeps its length even when it ends where it starts, so a pan to
// the same place still takes its time.
void StartPoint(AdvCameraMoveArgs& run, bool flagged, float origin, float& targetOut) {
  if (!flagged) {
    run.Init(origin);
    targetOut = origin;
    return;
  }
  targetOut = run.GetEnd();
  run.TimeArgs.Start = origin;
  run.Now = origin;
}

}  // namespace

engine::GameObject* MainCameraTween::GetTarget() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  return canvas ? canvas->MainCameraTransf() : nullptr;
}

void MainCameraTween::Do() {
  engine::GameObject* canvas = GetTarget();
  // The reference is taken once here; Refresh and ApplyEnd check it on each call, as the node may
  // be gone by then.
  target = engine::Ref<engine::GameObject>(canvas);
  state = ActionState::Complete;
  if (!canvas) {
    Log::Warning("MainCameraTween: there is no back canvas to move; the move only runs its time");
    if (Skipping()) EndNow();
    else StartStepping();
    return;
  }
  const engine::Vec3 scale = canvas->LocalScale();
  originScale = {scale.x, scale.y};
  // The origin is zero, so the points are absolute: from x 30 to an end of 100 the node stops at
  // 100, not at 130.
  originPosition = {0, 0, 0};
  startPosition = canvas->LocalPosition();
  const CameraFlag& flag = camArgs._cameraFlag;
  const bool anyPoint = flag.IsPointX() || flag.IsPointY();
  const bool anyZoom = flag.IsZoomX() || flag.IsZoomY();
  if (anyPoint) {
    StartPoint(camArgs.PointX, flag.IsPointX(), startPosition.x, targetPosition.x);
    StartPoint(camArgs.PointY, flag.IsPointY(), startPosition.y, targetPosition.y);
  } else {
    // Without a pan the target is the present place, so the record below still holds a full
    // placement.
    targetPosition = {startPosition.x, startPosition.y, 0};
  }
  if (anyZoom) {
    StartZoom(camArgs.ZoomX, flag.IsZoomX(), originScale.x, targetScale.x);
    StartZoom(camArgs.ZoomY, flag.IsZoomY(), originScale.y, targetScale.y);
  } else {
    targetScale = originScale;
  }
  if (auto* records = GameRegistry::Get<GameSaveDataCommandManager>())
    records->AddMainCameraCommandInfo(originPosition + targetPosition, {targetScale.x, targetScale.y, 1});
  if (Skipping()) EndNow();
  else StartStepping();
}

void MainCameraTween::Refresh() {
  engine::GameObject* canvas = target.Get();
  if (!canvas) return;
  const CameraFlag& flag = camArgs._cameraFlag;
  if (flag.IsPointX() || flag.IsPointY())
    canvas->SetLocalPosition(originPosition + engine::Vec3{camArgs.GetPointX(), camArgs.GetPointY(), 0});
  if (flag.IsZoomX() || flag.IsZoomY()) canvas->SetLocalScale({camArgs.GetZoomX(), camArgs.GetZoomY(), 1});
}

void MainCameraTween::ApplyEnd() {
  // Finishing comes before the target check, so the runs end even without a node.
  camArgs.Finish();
  engine::GameObject* canvas = target.Get();
  if (!canvas) return;
  const CameraFlag& flag = camArgs._cameraFlag;
  if (flag.IsPointX() || flag.IsPointY()) canvas->SetLocalPosition(originPosition + targetPosition);
  if (flag.IsZoomX() || flag.IsZoomY()) canvas->SetLocalScale({targetScale.x, targetScale.y, 1});
}

}  // namespace avg
