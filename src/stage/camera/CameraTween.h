#pragma once
// The base of the camera tweens: a command that owns one camera move and,
// once the task list has started it, steps the move once per frame from the
// camera manager's draw event until every run and shake envelope has ended;
// then it reports its end to its batch, once.
//
// The subclasses write the stage-state record and set their state Complete
// when they start (the task list goes on at once; the batch waits for the
// report). In a skip mode they put their target at its end at once, and a
// skip mode that begins while they run does the same on the next frame, so
// every speed mode reaches the same end state.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/stage/camera/CameraManager.h"
#include "src/stage/camera/CameraMove.h"
#include "src/story/runner/ActionBase.h"

namespace avg {

class CameraTween : public ActionBase {
 public:
  CameraTween() = default;
  ~CameraTween() override;

  void SetCameraArgs(const CameraMove& move) { camArgs = move; }
  CameraMove& CamArgs() { return camArgs; }
  const CameraMove& CamArgs() const { return camArgs; }

  // Starts stepping.
  void Do() override;
  // One frame: the runs' values, the advance, the target refreshed; at the
  // end the tween leaves the draw event and reports.
  void Run(float time);
  // Reports the end to the batch (once).
  virtual void CameraEnd();
  // Applies the draw values to the target.
  virtual void Refresh() {}
  virtual engine::GameObject* GetTarget() { return nullptr; }

  bool IsStepping() const { return m_draw.has_value(); }
  bool HasEnded() const { return m_ended; }

 protected:
  // The base Do: joins the draw event.
  void StartStepping();
  // Every run at its end and applied; the skip modes' road.
  virtual void ApplyEnd();
  // The end applied, the draw event left and the end reported.
  void EndNow();
  static bool Skipping();

  CameraMove camArgs;
  engine::Ref<engine::GameObject> target;

 private:
  void LeaveDrawEvent();

  std::optional<CameraManager::DrawHandle> m_draw;
  bool m_ended = false;
};

}  // namespace avg
