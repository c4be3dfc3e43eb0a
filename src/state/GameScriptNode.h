#pragma once
// One recorded line or choice of the current play.
#include <map>
#include <string>
#include <vector>

namespace avg {

class GameScriptNode {
 public:
  std::string ScriptName;
  std::string FuncName;
  int NodeIndex = -1;
  std::vector<std::string> CommandList;
  std::map<std::string, int> FlagDic;
};

}  // namespace avg
