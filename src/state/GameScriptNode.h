#pragma once
// One moment of the current play the game can return to: a talk line that
// was shown, a choice that was made, or a jump back from the back-log. A
// node carries the script position (script, story function, the command's
// sequence number), the stage-state record in list form at that moment and
// a copy of the save flags.
//
// Nodes are values: the kinds below only initialise the base differently
// and add no fields, so a node of any kind is kept, copied and written as a
// GameScriptNode without losing anything.
//
// Node form in a slot file (little-endian; texts as GameDataBinary.h says):
//   int32 node type | text script | text function | int32 sequence number |
//   int32 command count c, c texts | int32 flag count m, m pairs (text, int32)
// The line's speaker, text and voice and a choice's answers are not written.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "src/state/GameDataBinary.h"
#include "src/state/SelectionSaveData.h"

namespace avg {

enum class ENUM_SCRIPTNODE_TYPE : std::int32_t { Talk = 0, Selection = 1, Review = 2, Empty = 3 };

// The line of a talk node: the values the talk system keeps for a shown line.
struct TalkLineSaveData {
  std::string SpeakerName;             // as the script gave it
  std::string Content;                 // as the script gave it, before any conversion
  std::string SpeakerVoiceScriptName;  // the voice playing when the line was shown; "" in refreshed nodes
  std::int32_t Index = -1;             // the line's sequence number
};

// What a node records of the moment it is made.
struct ScriptNodeSnapshot {
  std::string ScriptName;
  std::string FuncName;
  std::vector<std::string> CommandList;
  std::map<std::string, int> FlagDic;
};

class GameScriptNode {
 public:
  // 0 (Talk) until a kind's initialisation sets it.
  ENUM_SCRIPTNODE_TYPE NodeType = ENUM_SCRIPTNODE_TYPE::Talk;
  // The line of a talk node, the choice of a selection node; nothing for the
  // other kinds and for every node read from a file.
  std::variant<std::monostate, TalkLineSaveData, SelectionSaveData> NodeData;
  std::string ScriptName;
  std::string FuncName;
  // The talk or choice command's sequence number in its function; 0 for a
  // review node and an empty node.
  std::int32_t NodeIndex = 0;
  std::vector<std::string> CommandList;
  std::map<std::string, int> FlagDic;

  // Takes the snapshot's script position, stage list and flags.
  void InitNode(ScriptNodeSnapshot snapshot);

  const TalkLineSaveData* TalkData() const { return std::get_if<TalkLineSaveData>(&NodeData); }
  const SelectionSaveData* SelectionData() const { return std::get_if<SelectionSaveData>(&NodeData); }

  // The node form, beginning with the node type.
  void WriteNode(GameDataWriter& writer) const;
  // The node form from the script field on (the slot reader has read the
  // type), into a new command list and flag map; a count of 0 or less gives
  // an empty list or map, a flag named twice keeps the later value. Throws
  // GameDataReadError for damaged bytes.
  void ReadNode(GameDataReader& reader);
};

// A shown line: the snapshot, the line, its sequence number, type Talk.
class GameScriptTextNode : public GameScriptNode {
 public:
  GameScriptTextNode() = default;
  GameScriptTextNode(TalkLineSaveData line, ScriptNodeSnapshot snapshot);
};

// A made choice: the snapshot, the choice, its sequence number, type Selection.
class GameScriptSelNode : public GameScriptNode {
 public:
  GameScriptSelNode() = default;
  GameScriptSelNode(SelectionSaveData choice, ScriptNodeSnapshot snapshot);
};

// A jump back from the back-log: the snapshot, type Review, index 0.
class GameScriptReviewNode : public GameScriptNode {
 public:
  GameScriptReviewNode() { NodeType = ENUM_SCRIPTNODE_TYPE::Review; }
  explicit GameScriptReviewNode(ScriptNodeSnapshot snapshot);
};

// No snapshot: type Empty, no position, no stage, no flags.
class GameEmptyNode : public GameScriptNode {
 public:
  GameEmptyNode() { NodeType = ENUM_SCRIPTNODE_TYPE::Empty; }
};

static_assert(sizeof(GameScriptTextNode) == sizeof(GameScriptNode) &&
                  sizeof(GameScriptSelNode) == sizeof(GameScriptNode) &&
                  sizeof(GameScriptReviewNode) == sizeof(GameScriptNode) && sizeof(GameEmptyNode) == sizeof(GameScriptNode),
              "node kinds add no fields: they are kept as GameScriptNode values");

}  // namespace avg
