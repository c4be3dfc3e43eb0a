#pragma once
// Advance modes (normal, automatic, two skips).
namespace avg {

class AVGSpeedModeSystem {
 public:
  // Per-frame tick.
  void Update() {}
  // Back to the normal advance mode (the only mode there is so far).
  void Dispose() {}
  // Current and remembered mode normal, not paused.
  void ResumeAndStopSpeedMode() {}
};

}  // namespace avg
