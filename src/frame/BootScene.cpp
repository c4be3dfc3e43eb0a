#include "src/frame/BootScene.h"

namespace avg {

void RegisterBootSceneComponents() {}

}  // namespace avg
