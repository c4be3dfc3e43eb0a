#pragma once
// Run-time globals that are never saved.
#include <map>
#include <string>
#include <string_view>

namespace avg {

class GameGlobalData {
 public:
  bool IsFreezeUI = false;
  bool IsRestrictMenu = false;
  bool IsPlayBGMInHome = false;
  std::string JumpScriptName;
  std::string JumpFuncName;
  // The switch value each story function recorded at its start, under
  // "{script}|{function}"; it only grows during a run.
  std::map<std::string, int, std::less<>> FuncStartFlagSwitchNum;
  // The number of the back-log's latest entry.
  int HistoryIndex = 0;

  // 0 when the function recorded none.
  int GetFunctionSwitchFlag(std::string_view scriptname, std::string_view funcname) const {
    std::string key;
    key.reserve(scriptname.size() + funcname.size() + 1);
    key.append(scriptname).append("|").append(funcname);
    auto it = FuncStartFlagSwitchNum.find(key);
    return it == FuncStartFlagSwitchNum.end() ? 0 : it->second;
  }
  void ResetHistoryIndex() { HistoryIndex = -1; }
  void AddHistoryIndex() { ++HistoryIndex; }
};

}  // namespace avg
