#pragma once
// One saved game: the player's name, the script node it stands on (script,
// function, sequence number, the stage-state list that rebuilds the scene,
// the save flags) and the switch value of that story function. The active
// record of the running play is one of these too; its node's flag map is
// the live set of save flags.
//
// Slot file "<n>.bytes" (n the slot index in decimal), little-endian, texts
// as their UTF-8 byte count in 7-bit groups (lowest first, high bit on all
// but the last byte) followed by the bytes; no magic, version or checksum
// (the durable writer's replace-and-backup keeps it whole):
//   1. text   FileName         the slot index in decimal
//   2. text   RoleName         "" when unset
//   3. int32  node type        0 Talk, 1 Selection, 2 Review, 3 Empty
//   4.        node body        text script, text function, int32 sequence
//                              number, int32 command count + texts, int32
//                              flag count + (text, int32) pairs
//   5. int32  FlagSwitchValue  the story function's switch value when saved
// Nothing may follow: a file with bytes after the record is damaged.
#include <optional>
#include <string>

#include "src/state/GameDataBinary.h"
#include "src/state/GameScriptNode.h"

namespace avg {

class GameSaveData {
 public:
  // The slot file's base name; empty for a play that was never saved or loaded.
  std::string FileName;
  // None until the record is given a node; a record started afresh (a new
  // play) holds an empty node.
  std::optional<GameScriptNode> NodeData;
  int FlagSwitchValue = 0;
  std::string RoleName;

  // The slot form above. The switch value written is FlagSwitchValue: the
  // saver sets it from the run-time globals first.
  void Write(GameDataWriter& writer) const;
  // Reads the slot form into this record: node type 0 makes a talk node,
  // 1 a selection node, any other keeps an empty node (type Empty) that
  // reads the same body. Throws GameDataReadError for damaged bytes,
  // including bytes left after the record.
  void Read(GameDataReader& reader);

  // Whether the record can start a story: it has a node that names a script
  // and a function. `why` (when given) gets the reason it cannot.
  bool IsLoadable(std::string* why = nullptr) const;
};

// A record as the persistent store writes and reads it.
class GameSaveDataFile : public IDataSaveAndLoad {
 public:
  explicit GameSaveDataFile(GameSaveData& data) : m_data(data) {}
  void Read(GameDataReader& reader) override { m_data.Read(reader); }
  void Write(GameDataWriter& writer) const override { m_data.Write(writer); }
  std::string FileName() const override { return m_data.FileName; }

 private:
  GameSaveData& m_data;
};

}  // namespace avg
