#pragma once
// Where one answer of a choice leads: the story function and its script
// (empty for the script being played).
#include <string>

namespace avg {

struct MenuSetJumpData {
  std::string JumpFile;
  std::string JumpFunc;
};

}  // namespace avg
