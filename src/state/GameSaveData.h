#pragma once
// The active save record: the player's name and the script node it stands on.
#include <optional>
#include <string>

#include "src/state/GameScriptNode.h"

namespace avg {

class GameSaveData {
 public:
  // The slot file's base name; empty for a play that was never saved or loaded.
  std::string FileName;
  // None until the record reaches its first line; a record started afresh
  // (a new play or a loaded slot) holds an empty node.
  std::optional<GameScriptNode> NodeData;
  int FlagSwitchValue = 0;
  std::string RoleName;
};

}  // namespace avg
