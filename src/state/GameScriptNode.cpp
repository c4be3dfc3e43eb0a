/*
 * Fills script nodes and turns them into bytes and back. Each kind's constructor takes the
 * snapshot through InitNode and then sets its type, while WriteNode and ReadNode share one field
 * order that must change in both together. The node type is the exception: WriteNode puts it
 * first, but ReadNode expects it to have been consumed already.
 */
#include "src/state/GameScriptNode.h"

#include <utility>

namespace avg {

void GameScriptNode::InitNode(ScriptNodeSnapshot snapshot) {
  ScriptName = std::move(snapshot.ScriptName);
  FuncName = std::move(snapshot.FuncName);
  CommandList = std::move(snapshot.CommandList);
  FlagDic = std::move(snapshot.FlagDic);
}

void GameScriptNode::WriteNode(GameDataWriter& writer) const {
  writer.WriteInt32(static_cast<std::int32_t>(NodeType));
  writer.WriteString(ScriptName);
  writer.WriteString(FuncName);
  writer.WriteInt32(NodeIndex);
  writer.WriteCount(CommandList.size());
  for (const std::string& command : CommandList) writer.WriteString(command);
  writer.WriteCount(FlagDic.size());
  for (const auto& [name, value] : FlagDic) {
    writer.WriteString(name);
    writer.WriteInt32(value);
  }
}

namespace {

// A count of 0 or less is an empty list; a positive one must fit in the
// bytes left at `minElementBytes` an element, so a damaged count is refused
// before anything is allocated for it.
std::size_t ReadListCount(GameDataReader& reader, std::size_t minElementBytes, const char* what) {
  const std::size_t start = reader.Position();
  const std::int32_t count = reader.ReadInt32();
  // Negative counts leave here, before the cast to an unsigned size could turn them into huge
  // ones.
  if (count <= 0) return 0;
  // Dividing the bytes left avoids a product that could overflow. With 12 bytes left and 5 per
  // element, 12 / 5 gives 2, so a count of 3 is refused.
  if (static_cast<std::size_t>(count) > reader.Remaining() / minElementBytes)
    throw GameDataReadError(std::string(what) + " count " + std::to_string(count) + " at byte " +
                                std::to_string(start) + " cannot fit in the " + std::to_string(reader.Remaining()) +
                                " bytes left",
                            start);
  return static_cast<std::size_t>(count);
}

}  // namespace

void GameScriptNode::ReadNode(GameDataReader& reader) {
  ScriptName = reader.ReadString();
  FuncName = reader.ReadString();
  NodeIndex = reader.ReadInt32();
  // Both lists are built aside and moved in at the end, so a throw partway leaves the old
  // CommandList and FlagDic in place; the script fields and NodeIndex have been overwritten by
  // then.
  std::vector<std::string> commands;
  const std::size_t c = ReadListCount(reader, 1, "command");
  commands.reserve(c);
  for (std::size_t i = 0; i < c; ++i) commands.push_back(reader.ReadString());
  std::map<std::string, int> flags;
  // At least 5 bytes a flag: 1 for the shortest name and 4 for its int32 value.
  const std::size_t m = ReadListCount(reader, 5, "flag");
  for (std::size_t i = 0; i < m; ++i) {
    std::string name = reader.ReadString();
    const std::int32_t value = reader.ReadInt32();
    flags.insert_or_assign(std::move(name), value);
  }
  CommandList = std::move(commands);
  FlagDic = std::move(flags);
}

GameScriptTextNode::GameScriptTextNode(TalkLineSaveData line, ScriptNodeSnapshot snapshot) {
  InitNode(std::move(snapshot));
  // Read before the line is moved into NodeData below.
  NodeIndex = line.Index;
  NodeType = ENUM_SCRIPTNODE_TYPE::Talk;
  NodeData = std::move(line);
}

GameScriptSelNode::GameScriptSelNode(SelectionSaveData choice, ScriptNodeSnapshot snapshot) {
  InitNode(std::move(snapshot));
  NodeIndex = choice.Index;
  NodeType = ENUM_SCRIPTNODE_TYPE::Selection;
  NodeData = std::move(choice);
}

GameScriptReviewNode::GameScriptReviewNode(ScriptNodeSnapshot snapshot) {
  InitNode(std::move(snapshot));
  NodeType = ENUM_SCRIPTNODE_TYPE::Review;
}

}  // namespace avg
