/*
 * Builds the key under which a function's switch value is stored, "a|b" for script "a" and
 * function "b", and looks values up without adding entries for missing keys.
 */
#include "src/state/GameGlobalData.h"

namespace avg {

std::string GameGlobalData::FunctionSwitchKey(std::string_view scriptname, std::string_view funcname) {
  std::string key;
  key.reserve(scriptname.size() + funcname.size() + 1);
  key.append(scriptname).append("|").append(funcname);
  return key;
}

int GameGlobalData::GetFunctionSwitchFlag(std::string_view scriptname, std::string_view funcname) const {
  auto it = FuncStartFlagSwitchNum.find(FunctionSwitchKey(scriptname, funcname));
  return it == FuncStartFlagSwitchNum.end() ? 0 : it->second;
}

}  // namespace avg
