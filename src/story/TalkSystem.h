#pragma once
// Dialogue lines, the talk window, automatic and skip advance.
namespace avg {

class TalkSystem {
 public:
  // Per-frame tick with the scaled frame time.
  void Update(float) {}
};

}  // namespace avg
