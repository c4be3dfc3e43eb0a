#pragma once
// The stage cameras (frame module): one camera system per camera group
// (Main, BG and CHARA_ONE; CHARA_ALL has none), and the per-frame draw event
// that running camera tweens step on. Each frame it raises the event once
// with the scaled frame time in seconds.
//
// A handler may unsubscribe itself, or others, while the event runs; a
// handler added during a dispatch is first called on the next frame. The
// dispatch allocates nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "src/core/GameModule.h"

namespace avg {

class CameraSystem;
class MainCameraSystem;
class BGCameraSystem;
class CharaCameraSystem;

class CameraManager : public GameModule {
 public:
  using DrawHandle = std::uint64_t;

  CameraManager();
  ~CameraManager() override;

  // The group's system (ENUM_ADV_CAMERA_TASK_GROUP), or null.
  CameraSystem* GetCameraSystem(int group) const;
  ::avg::MainCameraSystem* MainCameraSystem() const;
  ::avg::BGCameraSystem* BGCameraSystem() const;
  ::avg::CharaCameraSystem* CharaCameraSystem() const;

  // The draw event. Handles are unique across managers.
  DrawHandle AddDrawEvent(std::function<void(float)> handler);
  void RemoveDrawEvent(DrawHandle handle);
  std::size_t DrawEventCount() const;

  void Update(float delayTime, float realDelayTime) override;
  // Every bank of every system is emptied (a batch was formed).
  void ClearCameraTweenList();
  // Removes every camera system.
  void Clean();
  void OnDispose() override { Clean(); }

 private:
  struct Handler {
    DrawHandle id = 0;
    std::function<void(float)> fn;
    bool removed = false;
  };
  std::map<int, std::unique_ptr<CameraSystem>> m_CameraDic;
  std::vector<Handler> m_draw;
  bool m_dispatching = false;
};

}  // namespace avg
