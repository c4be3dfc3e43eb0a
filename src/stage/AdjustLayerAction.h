#pragma once
// Brings one child group of the back canvas to the top ("layer:0" the
// backgrounds, 1 the foreground, 2 the layers), as a loaded save's replay of
// the recorded layer order. A text without "layer:" or with no whole number
// after it gives 0.
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class AdjustLayerAction : public ActionBase {
 public:
  explicit AdjustLayerAction(std::string_view text = {});

  void Do() override;

  int layer = 0;
};

}  // namespace avg
