#pragma once
// The stage canvas behind the text window (component on "GameComponents").
#include "engine/core/Component.h"

namespace avg {

class BackCanvasComponent : public engine::Component {
 public:
  // Builds the image map from the image table (empty while no table is loaded).
  void InitData() {}
  // Removes the backgrounds, the foreground and the item pictures and puts
  // the stage canvas back in place; nothing is placed on it yet.
  void Reset() {}
};

}  // namespace avg
