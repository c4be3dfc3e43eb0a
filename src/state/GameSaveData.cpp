/*
 * Turns one saved game into its slot form and back, and decides whether the result can start a
 * story. Writing emits a node even when the record has none, so reading has one fixed layout to
 * follow. Reading fills locals first and touches the record only once the whole input has proved
 * well formed. A record that reads without error may still name no script, which is why IsLoadable
 * is a separate question.
 */
#include "src/state/GameSaveData.h"

#include <utility>

namespace avg {

void GameSaveData::Write(GameDataWriter& writer) const {
  writer.WriteString(FileName);
  writer.WriteString(RoleName);
  if (NodeData) {
    NodeData->WriteNode(writer);
  } else {
    GameEmptyNode().WriteNode(writer);
  }
  writer.WriteInt32(FlagSwitchValue);
}

void GameSaveData::Read(GameDataReader& reader) {
  std::string fileName = reader.ReadString();
  std::string roleName = reader.ReadString();
  const std::int32_t type = reader.ReadInt32();
  GameScriptNode node;
  if (type == static_cast<std::int32_t>(ENUM_SCRIPTNODE_TYPE::Talk)) node = GameScriptTextNode();
  else if (type == static_cast<std::int32_t>(ENUM_SCRIPTNODE_TYPE::Selection)) node = GameScriptSelNode();
  else node = GameEmptyNode();
  // A node read back carries no line or choice, only its type.
  if (type == static_cast<std::int32_t>(ENUM_SCRIPTNODE_TYPE::Selection)) node.NodeType = ENUM_SCRIPTNODE_TYPE::Selection;
  node.ReadNode(reader);
  const std::int32_t switchValue = reader.ReadInt32();
  // Checked before the assignments below, so a throw here, like one from the reads above, leaves
  // the record as it was.
  if (!reader.AtEnd())
    throw GameDataReadError(std::to_string(reader.Remaining()) + " bytes follow the end of the saved game",
                            reader.Position());
  FileName = std::move(fileName);
  RoleName = std::move(roleName);
  NodeData = std::move(node);
  FlagSwitchValue = switchValue;
}

bool GameSaveData::IsLoadable(std::string* why) const {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (!NodeData) return fail("it holds no script node");
  if (NodeData->ScriptName.empty()) return fail("its script name is empty");
  if (NodeData->FuncName.empty()) return fail("its story function name is empty");
  return true;
}

}  // namespace avg
