#pragma once
// Pooled full-screen fade masks.
namespace avg {

class FadeMaskPoolSystem {
 public:
  // Resets every fade mask and returns it to the pool (none are out yet).
  void RemoveAllFadeMask() {}
};

}  // namespace avg
