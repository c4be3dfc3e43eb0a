#pragma once
// A script node held for the back-log, copied when it is made.
#include <utility>

#include "src/state/GameScriptNode.h"

namespace avg {

class GameHistoryData {
 public:
  explicit GameHistoryData(GameScriptNode node) : NodeData(std::move(node)) {}
  GameScriptNode NodeData;
};

}  // namespace avg
