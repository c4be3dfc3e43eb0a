/*
 * Builds a slot's summary from its record, filling the player's name into the saved line.
 */
#include "src/state/GameSaveShowData.h"

#include "src/state/GameSaveData.h"

namespace avg {

void GameSaveShowData::ConvertData(const GameSaveData& data, std::string_view roleName) {
  FileName = data.FileName;
  ShowText.clear();
  if (!data.NodeData) return;
  const GameScriptNode& node = *data.NodeData;
  ChapterName = node.ScriptName;
  const TalkLineSaveData* line = node.TalkData();
  if (node.NodeType != ENUM_SCRIPTNODE_TYPE::Talk || !line) return;
  constexpr std::string_view kName = "#Name[1]";
  const std::string& content = line->Content;
  std::size_t from = 0;
  for (std::size_t at = content.find(kName); at != std::string::npos; at = content.find(kName, from)) {
    ShowText.append(content, from, at - from);
    ShowText.append(roleName);
    // The search resumes after the placeholder in the source text, never in the result, so a
    // player name containing "#Name[1]" is not expanded again.
    from = at + kName.size();
  }
  ShowText.append(content, from, std::string::npos);
}

}  // namespace avg
