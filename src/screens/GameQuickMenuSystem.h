#pragma once
// The quick menu and its long-press timer.
namespace avg {

class GameQuickMenuSystem {
 public:
  // Per-frame tick of the press timer with the scaled frame time.
  void Update(float) {}
};

}  // namespace avg
