#pragma once
// Advance modes (normal, automatic, two skips).
namespace avg {

class AVGSpeedModeSystem {
 public:
  // Per-frame tick.
  void Update() {}
};

}  // namespace avg
