#pragma once
// Run-time globals that are never saved.
#include <map>
#include <string>

namespace avg {

class GameGlobalData {
 public:
  bool IsFreezeUI = false;
  bool IsRestrictMenu = false;
  bool IsPlayBGMInHome = false;
  std::string JumpScriptName;
  std::string JumpFuncName;
};

}  // namespace avg
