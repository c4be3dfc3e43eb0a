#pragma once
// The object inspector scripts can ask for: one record per element of an
// array table ("[1]", "[2]"...) or per member of a table or of a bound
// object (its readable properties), with the value's type, its value as
// text ("Null" for none) and whether it is a plain value (a number, a
// boolean or a text).
#include <string>
#include <vector>

#include "engine/lua/LuaValue.h"

namespace avg {

class LuaValueInfo {
 public:
  std::string name;
  std::string valueType;
  std::string valueStr;
  bool isValue = false;
};

class LuaDebugTool {
 public:
  // Nothing for none, a plain value or a destroyed object.
  static std::vector<LuaValueInfo> getUserDataInfo(const engine::LuaValue& obj);
  // How a value reads in a record.
  static std::string ValueText(const engine::LuaValue& value);
  static bool IsPlainValue(const engine::LuaValue& value);
};

}  // namespace avg
