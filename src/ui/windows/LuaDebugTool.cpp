/*
 * Lists the parts of a Lua value one level deep for an inspector. InspectLuaValue splits the
 * value, and each part becomes a record whose text comes from ValueText and whose flag comes from
 * IsPlainValue.
 */
#include "src/ui/windows/LuaDebugTool.h"

#include "engine/lua/LuaValueDescription.h"

namespace avg {

std::vector<LuaValueInfo> LuaDebugTool::getUserDataInfo(const engine::LuaValue& obj) {
  std::vector<LuaValueInfo> infos;
  for (engine::LuaPart& part : engine::InspectLuaValue(obj)) {
    LuaValueInfo info;
    info.name = std::move(part.name);
    info.valueType = std::move(part.typeName);
    info.valueStr = ValueText(part.value);
    info.isValue = IsPlainValue(part.value);
    infos.push_back(std::move(info));
  }
  return infos;
}

std::string LuaDebugTool::ValueText(const engine::LuaValue& value) {
  using Kind = engine::LuaValue::Kind;
  switch (value.GetKind()) {
    case Kind::Nil: return "Null";
    case Kind::Boolean: return value.AsBool() ? "true" : "false";
    case Kind::Integer:
    case Kind::Number:
    case Kind::String: return value.AsString();
    // Tables and functions show their type name only; their contents take another getUserDataInfo
    // call.
    default: return engine::LuaTypeName(value);
  }
}

bool LuaDebugTool::IsPlainValue(const engine::LuaValue& value) {
  using Kind = engine::LuaValue::Kind;
  const Kind k = value.GetKind();
  // Nil is not plain, though ValueText gives it a text.
  return k == Kind::Boolean || k == Kind::Integer || k == Kind::Number || k == Kind::String;
}

}  // namespace avg
