#include "engine/lua/LuaMapView.h"

#include <limits>
#include <new>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/lua/LuaBind.h"
#include "engine/lua/LuaInternal.h"
#include "engine/lua/LuaState.h"

namespace engine {

using namespace lua_detail;

namespace {

using Cell = LuaIntMapView::Cell;
using CellPtr = std::shared_ptr<Cell>;

const char kCellMetaKey = 0;

int CellGc(lua_State* L) {
  if (auto* p = static_cast<CellPtr*>(lua_touserdata(L, 1))) p->~CellPtr();
  return 0;
}

Cell& CellOf(lua_State* L) { return **static_cast<CellPtr*>(lua_touserdata(L, lua_upvalueindex(1))); }

// t[k]: the integer under a text key, nil for any other key or a missing one.
int Index(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  return Protect(L, [](lua_State* S) -> int {
    std::size_t len = 0;
    const char* key = lua_tolstring(S, 2, &len);
    const LuaIntMapView::Map& map = CellOf(S).Current();
    auto it = map.find(std::string(key, len));
    if (it == map.end())
      lua_pushnil(S);
    else
      lua_pushinteger(S, it->second);
    return 1;
  });
}

// t[k] = v: v an integer (a float with an integral value counts) within 32
// bits, or nil to erase. Anything else is an error in the script, raised
// before any C++ object of this call exists.
int NewIndex(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return luaL_error(L, "flag keys are texts, not %s", luaL_typename(L, 2));
  const bool erase = lua_isnil(L, 3);
  lua_Integer value = 0;
  if (!erase) {
    int isInteger = 0;
    value = lua_tointegerx(L, 3, &isInteger);
    if (!isInteger || lua_type(L, 3) != LUA_TNUMBER)
      return luaL_error(L, "flag '%s' takes an integer, not %s", lua_tostring(L, 2), luaL_typename(L, 3));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
      return luaL_error(L, "flag '%s': %I does not fit in 32 bits", lua_tostring(L, 2), value);
  }
  return Protect(L, [erase, value](lua_State* S) -> int {
    std::size_t len = 0;
    const char* key = lua_tolstring(S, 2, &len);
    Cell& cell = CellOf(S);
    std::string name(key, len);
    if (!cell.live)
      Log::Error(Format("Lua: flag '{0}' written after its map was handed back; the game does not see it", name));
    if (erase)
      cell.Current().erase(name);
    else
      cell.Current()[name] = static_cast<int>(value);
    return 0;
  });
}

// The iterator of pairs(t): the entry after key k in the map's order.
int Next(lua_State* L) {
  return Protect(L, [](lua_State* S) -> int {
    const LuaIntMapView::Map& map = CellOf(S).Current();
    LuaIntMapView::Map::const_iterator it;
    if (lua_isnil(S, 2)) {
      it = map.begin();
    } else {
      std::size_t len = 0;
      const char* key = lua_tolstring(S, 2, &len);
      it = key ? map.upper_bound(std::string(key, len)) : map.end();
    }
    if (it == map.end()) {
      lua_pushnil(S);
      return 1;
    }
    lua_pushlstring(S, it->first.data(), it->first.size());
    lua_pushinteger(S, it->second);
    return 2;
  });
}

int Pairs(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushcclosure(L, Next, 1);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

int Len(lua_State* L) {
  lua_pushinteger(L, static_cast<lua_Integer>(CellOf(L).Current().size()));
  return 1;
}

}  // namespace

LuaIntMapView::LuaIntMapView(LuaState& lua, Map& map) : cell_(std::make_shared<Cell>()) {
  cell_->live = &map;
  lua_State* L = lua.Raw();
  if (!L || !lua_checkstack(L, 6)) return;
  lua_createtable(L, 0, 0);  // the proxy: always empty, so every access goes through the metatable
  lua_createtable(L, 0, 6);

  new (lua_newuserdatauv(L, sizeof(CellPtr), 0)) CellPtr(cell_);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kCellMetaKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CellGc);
    lua_setfield(L, -2, "__gc");
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCellMetaKey);
  }
  lua_setmetatable(L, -2);

  const std::pair<const char*, lua_CFunction> methods[] = {
      {"__index", Index}, {"__newindex", NewIndex}, {"__pairs", Pairs}, {"__len", Len}};
  for (const auto& [name, fn] : methods) {
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, -3, name);
  }
  lua_pop(L, 1);  // the cell
  lua_pushliteral(L, "FlagMap");
  lua_setfield(L, -2, "__name");
  lua_pushliteral(L, "FlagMap");
  lua_setfield(L, -2, "__metatable");  // getmetatable() shows a name, setmetatable() is refused
  lua_setmetatable(L, -2);
  table_ = LuaTable(LuaRef::FromStack(L, -1));
  lua_pop(L, 1);
}

LuaIntMapView::~LuaIntMapView() { Detach(); }

void LuaIntMapView::Detach() {
  if (!cell_->live) return;
  cell_->copy = *cell_->live;
  cell_->live = nullptr;
}

}  // namespace engine
