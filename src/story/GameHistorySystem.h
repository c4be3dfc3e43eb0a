#pragma once
// The back-log of shown lines. It follows the script-node manager's
// node-added and node-replaced events from its construction on, so that
// manager must exist first.
namespace avg {

class GameScriptNode;

class GameHistorySystem {
 public:
  GameHistorySystem();

 private:
  void OnNodeAdded(const GameScriptNode& node);
  void OnNodeReplaced(const GameScriptNode& node);
};

}  // namespace avg
