#pragma once
// A start-scene component that opens the title form through the older form
// manager when it is created. The game's own flow does not use it; a scene
// that carries it shows the title on the "frontUI" canvas.
#include "engine/core/Component.h"

namespace avg {

class StartGame : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace avg
