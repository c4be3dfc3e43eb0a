#pragma once
// The frame module holding the script nodes of the current play.
#include <functional>
#include <vector>

#include "src/core/GameModule.h"
#include "src/state/GameScriptNode.h"

namespace avg {

class GameScriptNodeDataManager : public GameModule {
 public:
  using NodeEvent = std::vector<std::function<void(const GameScriptNode&)>>;
  NodeEvent AddNodeDataEvent;
  NodeEvent UpdateNodeDataEvent;

  void OnDispose() override {}
  void Update(float, float) override {}

  // Starts an empty node list; the active save record follows added nodes.
  void InitData();
  void ClearScriptNodeData() { m_nodes.clear(); }

 private:
  std::vector<GameScriptNode> m_nodes;
};

}  // namespace avg
