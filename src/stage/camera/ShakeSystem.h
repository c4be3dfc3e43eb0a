#pragma once
// Screen shakes.
namespace avg {

class ShakeSystem {
 public:
  // Per-frame tick with the scaled frame time.
  void Update(float) {}
  // Stops a running shake and forgets the queued ones (none run yet).
  void StopShake() {}
};

}  // namespace avg
