#pragma once
// Base of the frame modules: plain objects with per-frame work, created on
// first request by GameFrameEntry, one per class, and updated each frame in
// descending priority.
namespace avg {

class GameModule {
 public:
  virtual ~GameModule() = default;
  // Releases what the module holds; once, when the frame ends (or on RemoveModule).
  virtual void OnDispose() = 0;
  // delayTime: this frame's scaled duration in seconds; realDelayTime: unscaled.
  virtual void Update(float delayTime, float realDelayTime) = 0;
  virtual int Priority() const { return 0; }
  // Memory-pressure hook.
  virtual void OverMemory() {}
  // The application quits (the frame loop has ended; the modules still live).
  virtual void OnApplicationQuit() {}
};

}  // namespace avg
