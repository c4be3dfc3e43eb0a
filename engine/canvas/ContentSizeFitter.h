#pragma once
// Sizes the object's rect to what its contents prefer: a grid layout's cells,
// or a text's preferred size. Runs every LateUpdate; FitNow() does it at once.
#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

class ContentSizeFitter : public Component {
 public:
  FitMode HorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode m) { horizontal_ = m; }
  FitMode VerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode m) { vertical_ = m; }
  void FitNow();
  void LateUpdate() override;

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine
