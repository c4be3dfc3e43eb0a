#pragma once
// The active save record: the player's name and the script node it stands on.
#include <optional>
#include <string>

#include "src/state/GameScriptNode.h"

namespace avg {

class GameSaveData {
 public:
  // None until the record reaches its first line.
  std::optional<GameScriptNode> NodeData;
  int FlagSwitchValue = 0;
  std::string RoleName;
};

}  // namespace avg
