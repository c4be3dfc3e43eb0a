#pragma once
// The scene component that drives the module registry: running from its
// creation, it updates every module each frame with the scaled and unscaled
// frame time, and disposes them all when its object is destroyed.
#include "engine/core/Component.h"

namespace avg {

class GameFrameBase : public engine::Component {
 public:
  bool IsRunning() const { return m_isRunning; }
  void SetIsRunning(bool running) { m_isRunning = running; }

  virtual void InitData();
  virtual void DoDestory();
  virtual void OverMemory();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Hands the quit on to the modules.
  void OnApplicationQuit() override;

 private:
  bool m_isRunning = false;
};

}  // namespace avg
