/*
 * Splits a Lua value into named, typed parts and names its type, reading the live value through
 * its handle. InspectLuaValue pushes the referenced value, sends a table to TableParts and a live
 * bound object to ObjectParts, then cuts the stack back to its old height. Both walks build their
 * entries with PartAt, whose type names come from TypeAt, as do those LuaTypeName gives for
 * userdata. Values without a handle are answered without touching Lua.
 */
#include "engine/lua/LuaValueDescription.h"

#include <algorithm>
#include <string_view>

#include "engine/lua/LuaInternal.h"

namespace engine {

namespace {

// The type name of the value at `idx`.
std::string TypeAt(lua_State* L, int idx) {
  // A bound object is plain userdata to Lua, so its box must be looked for before falling back to
  // Lua's own type name.
  if (const lua_detail::ObjectBox* box = lua_detail::ToBox(L, idx)) return lua_detail::ClassName(*box->cls);
  return lua_typename(L, lua_type(L, idx));
}

LuaPart PartAt(lua_State* L, std::string name, int idx) {
  return LuaPart{std::move(name), TypeAt(L, idx), lua_detail::Stack<LuaValue>::Get(L, idx)};
}

// Getters of the object at `obj`, walking the getter tables of its class and
// then its bases (chained through their metatables' __index).
void ObjectParts(lua_State* L, int obj, std::vector<LuaPart>& out) {
  if (!lua_getmetatable(L, obj)) return;
  lua_getfield(L, -1, ".getters");
  // Names already listed by a more derived class, so a getter it redefines hides the base's.
  std::vector<std::string> seen;
  while (lua_istable(L, -1)) {
    const int getters = lua_gettop(L);
    std::vector<LuaPart> level;
    lua_pushnil(L);
    while (lua_next(L, getters)) {
      if (lua_type(L, -2) == LUA_TSTRING) {
        std::string name = lua_tostring(L, -2);
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
          seen.push_back(name);
          lua_pushvalue(L, -1);
          lua_pushvalue(L, obj);
          // Protected, since a getter may raise an error; success and failure alike leave one
          // value, the result or the message, so a single pop serves both.
          if (lua_pcall(L, 1, 1, 0) == LUA_OK) {
            level.push_back(PartAt(L, name, -1));
          } else {
            level.push_back(LuaPart{name, "nil", LuaValue()});
          }
          lua_pop(L, 1);
        }
      }
      lua_pop(L, 1);
    }
    std::sort(level.begin(), level.end(), [](const LuaPart& a, const LuaPart& b) { return a.name < b.name; });
    out.insert(out.end(), level.begin(), level.end());
    // The next level: the base class's getters.
    if (!lua_getmetatable(L, getters)) break;
    // The base's table takes the place of the current one, so the stack stays level however deep
    // the inheritance; a missing base gives nil and ends the loop.
    lua_getfield(L, -1, "__index");
    lua_remove(L, -2);
    lua_remove(L, getters);
  }
}

void TableParts(lua_State* L, int t, std::vector<LuaPart>& out) {
  const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, t));
  for (lua_Integer i = 1; i <= n; ++i) {
    lua_rawgeti(L, t, i);
    out.push_back(PartAt(L, "[" + std::to_string(i) + "]", -1));
    lua_pop(L, 1);
  }
  std::vector<LuaPart> named;
  lua_pushnil(L);
  while (lua_next(L, t)) {
    // Skips what the first loop listed: with n = 3, key 2 is already "[2]", while keys 0 and 7
    // become "0" and "7".
    const bool inArray = lua_isinteger(L, -2) && lua_tointeger(L, -2) >= 1 && lua_tointeger(L, -2) <= n;
    if (!inArray) {
      std::string name;
      if (lua_type(L, -2) == LUA_TSTRING) {
        name = lua_tostring(L, -2);
      } else {
        lua_pushvalue(L, -2);  // luaL_tolstring on the copy, so lua_next keeps its key
        name = luaL_tolstring(L, -1, nullptr);
        lua_pop(L, 2);
      }
      named.push_back(PartAt(L, std::move(name), -1));
    }
    lua_pop(L, 1);
  }
  std::sort(named.begin(), named.end(), [](const LuaPart& a, const LuaPart& b) { return a.name < b.name; });
  out.insert(out.end(), named.begin(), named.end());
}

}  // namespace

std::vector<LuaPart> InspectLuaValue(const LuaValue& value) {
  std::vector<LuaPart> out;
  const LuaRef* ref = value.Ref();
  lua_State* L = ref ? ref->State() : nullptr;
  if (!L) return out;
  lua_checkstack(L, 12);
  const int top = lua_gettop(L);
  ref->Push(L);
  const int at = lua_gettop(L);
  if (lua_istable(L, at)) {
    TableParts(L, at, out);
  } else if (const lua_detail::ObjectBox* box = lua_detail::ToBox(L, at); box && lua_detail::BoxAlive(*box)) {
    ObjectParts(L, at, out);
  }
  // ObjectParts leaves the metatable and the end of its chain on the stack; this clears them
  // together with the pushed value.
  lua_settop(L, top);
  return out;
}

std::string LuaTypeName(const LuaValue& value) {
  switch (value.GetKind()) {
    case LuaValue::Kind::Nil: return "nil";
    case LuaValue::Kind::Boolean: return "boolean";
    case LuaValue::Kind::Integer:
    case LuaValue::Kind::Number: return "number";
    case LuaValue::Kind::String: return "string";
    case LuaValue::Kind::Table: return "table";
    case LuaValue::Kind::Function: return "function";
    case LuaValue::Kind::Userdata: break;
  }
  const LuaRef* ref = value.Ref();
  lua_State* L = ref ? ref->State() : nullptr;
  if (!L) return "userdata";
  const int top = lua_gettop(L);
  ref->Push(L);
  std::string name = TypeAt(L, -1);
  lua_settop(L, top);
  return name;
}

}  // namespace engine
