#include "src/story/runner/GameLoadSaveDataSystem.h"

namespace avg {

GameLoadSaveDataSystem& GameLoadSaveDataSystem::Instance() {
  // Stateless, so one for the whole process is safe across main scenes.
  static GameLoadSaveDataSystem instance;
  return instance;
}

}  // namespace avg
