#pragma once
// Dialogue lines, the talk window, automatic and skip advance.
namespace avg {

class TalkSystem {
 public:
  // Per-frame tick with the scaled frame time.
  void Update(float) {}
  // Forgets the line being shown, its voice and its glossary words (no
  // line is kept before the talk window exists).
  void ResetTalkState() {}
};

}  // namespace avg
