#pragma once
// The back-log of shown lines. It follows the script-node manager's
// node-added and node-replaced events from its construction on, so that
// manager must exist first.
namespace avg {

class GameScriptNode;

class GameHistorySystem {
 public:
  GameHistorySystem();

  // Empties the back-log: the run-time history index goes to -1 and the
  // count of dropped entries to 0.
  void ResetData();
  int DroppedCount() const { return m_dropCount; }

 private:
  void OnNodeAdded(const GameScriptNode& node);
  void OnNodeReplaced(const GameScriptNode& node);

  int m_dropCount = 0;
};

}  // namespace avg
