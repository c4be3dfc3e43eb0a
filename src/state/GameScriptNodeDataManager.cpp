/*
 * Records the play as a growing list of nodes and tells subscribers about each change. Shown lines
 * and made choices arrive through the Add and Update calls, which do nothing outside the story
 * process, take a Snapshot and end in AddScriptNode or UpdateScriptNode. Those two change the list
 * first and raise their event afterwards, so handlers already see the new state. For a save, the
 * latest line is paired with a fresh snapshot instead of being handed out as it was recorded.
 */
#include "src/state/GameScriptNodeDataManager.h"

#include <exception>
#include <utility>

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/core/ProcessManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveDataCommandManager.h"

namespace avg {

// Each call subscribes one more handler, while clearing the list removes none, so a second call
// would update the save record twice per node.
void GameScriptNodeDataManager::InitData() {
  m_nodes.clear();
  AddNodeDataEvent.push_back([](const GameScriptNode& node) {
    // Looked up at each event rather than captured, so a node added while no GameDataSystem is
    // registered is simply not passed on.
    if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->UpdateSaveData(node);
  });
}

void GameScriptNodeDataManager::Raise(const NodeEvent& event, const GameScriptNode& node) {
  // A handler may add nodes of its own: the list is walked by position and
  // the node handed on is this call's own copy.
  for (std::size_t i = 0; i < event.size(); ++i) {
    if (!event[i]) continue;
    // Caught per handler: one that throws is logged, and the later handlers and the caller carry
    // on.
    try {
      event[i](node);
    } catch (const std::exception& e) {
      Log::Error("A script-node handler failed: {0}", e.what());
    }
  }
}

void GameScriptNodeDataManager::AddScriptNode(GameScriptNode node) {
  // The list gets a copy and the event gets the parameter, because a handler that adds a node can
  // reallocate m_nodes and leave a reference into it dangling.
  m_nodes.push_back(node);
  Raise(AddNodeDataEvent, node);
}

void GameScriptNodeDataManager::UpdateScriptNode(int index, GameScriptNode node) {
  if (m_nodes.empty()) return;
  if (index < 0 || index >= static_cast<int>(m_nodes.size())) {
    Log::Error("Script node {0} does not exist ({1} nodes); nothing replaced", index, m_nodes.size());
    return;
  }
  m_nodes[static_cast<std::size_t>(index)] = node;
  Raise(UpdateNodeDataEvent, node);
}

const GameScriptNode* GameScriptNodeDataManager::GetScriptNode(int index) const {
  if (index < 0 || index >= static_cast<int>(m_nodes.size())) return nullptr;
  // Points into the vector, so it holds only until the list next changes.
  return &m_nodes[static_cast<std::size_t>(index)];
}

const GameScriptNode* GameScriptNodeDataManager::LatestTalkNode() const {
  // Walks from the newest node back. With a line, a choice and a jump recorded in that order, the
  // line is found; a Talk node without its line data is passed over.
  for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it)
    if (it->NodeType == ENUM_SCRIPTNODE_TYPE::Talk && it->TalkData()) return &*it;
  return nullptr;
}

std::optional<GameScriptNode> GameScriptNodeDataManager::GetLastScriptNode() const {
  const GameScriptNode* latest = LatestTalkNode();
  if (!latest) return std::nullopt;
  // Stage list and flags are taken as they stand now, not as they were when the line was shown, so
  // changes made since then are saved with it.
  ScriptNodeSnapshot snapshot = Snapshot();
  // The line resumes in the function it was shown in, whatever the story
  // has moved on to since: its sequence number means nothing elsewhere.
  snapshot.ScriptName = latest->ScriptName;
  snapshot.FuncName = latest->FuncName;
  return GameScriptTextNode(*latest->TalkData(), std::move(snapshot));
}

ScriptNodeSnapshot GameScriptNodeDataManager::Snapshot() const {
  ScriptNodeSnapshot snapshot;
  if (ScriptPositionSource) {
    ScriptPosition position = ScriptPositionSource();
    snapshot.ScriptName = std::move(position.ScriptName);
    snapshot.FuncName = std::move(position.FuncName);
  }
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    snapshot.CommandList = record->GetCommandList();
  if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>())
    if (const std::map<std::string, int>* flags = data->GetAllSaveDataFlag()) snapshot.FlagDic = *flags;
  return snapshot;
}

bool GameScriptNodeDataManager::InStoryProcess() const {
  // When set, this callback decides alone and the process manager is not asked.
  if (IsStoryProcess) return IsStoryProcess();
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  return current && current->ProcessType() == static_cast<int>(ENUM_PROCESSTYPE::DramaWorld);
}

void GameScriptNodeDataManager::AddTextNode(std::string_view speakername, std::string_view content,
                                            std::string_view voicescriptname, std::int32_t index) {
  if (!InStoryProcess()) return;
  TalkLineSaveData line{std::string(speakername), std::string(content), std::string(voicescriptname), index};
  AddScriptNode(GameScriptTextNode(std::move(line), Snapshot()));
}

void GameScriptNodeDataManager::UpdateTextNode(std::string_view speakername, std::string_view content,
                                               std::string_view voicescriptname, std::int32_t index) {
  if (!InStoryProcess() || m_nodes.empty()) return;
  // The test compares before it decrements, so position 0 is still visited and the unsigned
  // counter ends the loop there. With sequence numbers 4, 5, 5 and index 5, position 2 is replaced
  // and position 1 stays.
  for (std::size_t i = m_nodes.size(); i-- > 0;) {
    if (m_nodes[i].NodeIndex != index) continue;
    TalkLineSaveData line{std::string(speakername), std::string(content), std::string(voicescriptname), index};
    UpdateScriptNode(static_cast<int>(i), GameScriptTextNode(std::move(line), Snapshot()));
    return;
  }
}

void GameScriptNodeDataManager::AddSelNode(std::vector<std::string> seltextarr, std::int32_t index,
                                           std::int32_t selindex) {
  if (!InStoryProcess()) return;
  // The initializer takes selindex before index, the reverse of this method's parameters; swapping
  // them would compile and give the node a wrong sequence number.
  SelectionSaveData choice{std::move(seltextarr), selindex, index};
  AddScriptNode(GameScriptSelNode(std::move(choice), Snapshot()));
}

}  // namespace avg
