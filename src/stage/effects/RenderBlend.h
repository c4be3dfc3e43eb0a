#pragma once
// The screen colour filter of the stage: mode 0 normal, 1 gray, 2 brown.
namespace avg {

class RenderBlend {
 public:
  // Sets the filter material's values for `mode`; the filter material comes
  // with the stage's post effects, so there is nothing to set yet.
  static void SetMode(int /*mode*/) {}
};

}  // namespace avg
