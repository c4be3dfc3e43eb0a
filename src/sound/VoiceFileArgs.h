#pragma once
// One voice of the voice index: what a story's voice script name plays (the
// cue in its bank) and who speaks it.
#include <cstdint>
#include <string>
#include <vector>

namespace avg {

struct VoiceFileArgs {
  std::uint32_t id = 0;                  // the lowest id among the name's rows
  std::string ScriptName;                // the name story scripts pass
  std::string FileName;                  // the cue name
  std::string ACBName;                   // the bank that holds the cue
  std::vector<std::uint32_t> RoleIDList;  // speakers in ascending row id; may be empty
};

}  // namespace avg
