#pragma once
// What an object inspector shows of a Lua value: the elements of an array
// table, named "[1]", "[2]"..., then its other keys by name; the readable
// properties of a bound object (its class's and its bases'), by name. Other
// values have no parts. A property whose getter fails reads as nil.
#include <string>
#include <vector>

#include "engine/lua/LuaValue.h"

namespace engine {

struct LuaPart {
  std::string name;
  std::string typeName;  // LuaTypeName of the value
  LuaValue value;
};

std::vector<LuaPart> InspectLuaValue(const LuaValue& value);

// "nil", "boolean", "number", "string", "table", "function"; a bound object
// gives its class name, and other userdata "userdata".
std::string LuaTypeName(const LuaValue& value);

}  // namespace engine
