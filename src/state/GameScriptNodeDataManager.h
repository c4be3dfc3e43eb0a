#pragma once
// The frame module holding the script nodes of the current play, oldest
// first: every line shown and every choice made while the story process
// runs, and the back-log's jumps. The back-log lists them; each added node
// becomes the active save record's node (which holds the save flags); a
// save writes the latest line's node with a fresh snapshot.
//
// The node-added event runs its handlers in subscription order (the
// back-log's, subscribed when the system manager is built, then the save
// data's, subscribed by InitData); the node-replaced event has the
// back-log's only. Handlers run synchronously inside the call.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/GameModule.h"
#include "src/state/GameScriptNode.h"

namespace avg {

// Where the story stands: its current script and story function.
struct ScriptPosition {
  std::string ScriptName;
  std::string FuncName;
};

class GameScriptNodeDataManager : public GameModule {
 public:
  using NodeEvent = std::vector<std::function<void(const GameScriptNode&)>>;
  NodeEvent AddNodeDataEvent;
  NodeEvent UpdateNodeDataEvent;

  void OnDispose() override {}
  void Update(float, float) override {}

  // Starts an empty node list; the active save record follows added nodes.
  void InitData();
  // Empties the list; no event.
  void ClearScriptNodeData() { m_nodes.clear(); }

  // Appends the node, then raises the node-added event.
  void AddScriptNode(GameScriptNode node);
  // Puts the node at `index` of a non-empty list, then raises the
  // node-replaced event; an index outside the list is logged and changes nothing.
  void UpdateScriptNode(int index, GameScriptNode node);
  // The node at `index`; null outside the list.
  const GameScriptNode* GetScriptNode(int index) const;
  int GetScriptNodeCount() const { return static_cast<int>(m_nodes.size()); }
  const std::vector<GameScriptNode>& Nodes() const { return m_nodes; }

  // The node a save writes: a new talk node with the latest talk node's
  // line and script position and a fresh snapshot of the stage-state record
  // and the save flags. The latest talk node, not the last node: a choice or
  // a back-log jump recorded after it carries no line to resume at. None
  // when no line has been recorded, and then there is nothing to save.
  std::optional<GameScriptNode> GetLastScriptNode() const;
  // Whether a line has been recorded (GetLastScriptNode gives a node).
  bool HasTalkNode() const { return LatestTalkNode() != nullptr; }

  // ---- only while the story process runs (else nothing)
  // A talk node for a shown line, with a fresh snapshot, appended.
  void AddTextNode(std::string_view speakername, std::string_view content, std::string_view voicescriptname,
                   std::int32_t index);
  // The latest node whose sequence number is `index` (of any kind) is
  // replaced by a talk node with a fresh snapshot; with no such node
  // nothing changes and no event is raised.
  void UpdateTextNode(std::string_view speakername, std::string_view content, std::string_view voicescriptname,
                      std::int32_t index);
  // A selection node for a made choice, with a fresh snapshot, appended.
  void AddSelNode(std::vector<std::string> seltextarr, std::int32_t index, std::int32_t selindex);

  // The snapshot a new node takes: the story's position, the record in
  // force in list form, a copy of the active save flags.
  ScriptNodeSnapshot Snapshot() const;

  // The story engine above this layer says where the story stands; unset,
  // nodes carry no script position.
  std::function<ScriptPosition()> ScriptPositionSource;
  // Whether the story process runs. Unset: asks the process manager.
  std::function<bool()> IsStoryProcess;

 private:
  bool InStoryProcess() const;
  const GameScriptNode* LatestTalkNode() const;
  void Raise(const NodeEvent& event, const GameScriptNode& node);

  std::vector<GameScriptNode> m_nodes;
};

}  // namespace avg
