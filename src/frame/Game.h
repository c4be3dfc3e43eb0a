#pragma once
// The application root placed in the main scene.
#include "src/frame/QdGame.h"

namespace avg {

class Game : public QdGame {
 public:
  std::vector<IModuleInitable*> CreateModules() override;
  // Readies the packed data folder's reader; ends at once.
  engine::Routine OnBeforeInit() override;
  // Settings store and script interface, then, two frames later, releases
  // what nothing references any more.
  engine::Routine OnGameStart() override;
};

}  // namespace avg
