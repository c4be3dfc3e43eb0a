#pragma once
// The chapter screen.
#include <string_view>

#include "src/assets/GameSystemDefine.h"
#include "src/core/GameRegistry.h"
#include "src/state/GameDataSystem.h"

namespace avg {

class MarchingSystem {
 public:
  // Whether the chapter screen is unlocked: true at the first of the chapter
  // unlock main flags (GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK, in order)
  // whose value is 1; false without the game data.
  static bool IsMarchingUnlock() {
    GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
    if (!data) return false;
    for (std::string_view flag : GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK)
      if (data->GetMainDataFlag(flag) == 1) return true;
    return false;
  }
};

}  // namespace avg
