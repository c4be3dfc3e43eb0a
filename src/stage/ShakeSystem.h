#pragma once
// Screen shakes.
namespace avg {

class ShakeSystem {
 public:
  // Per-frame tick with the scaled frame time.
  void Update(float) {}
};

}  // namespace avg
