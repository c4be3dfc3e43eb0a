/*
 * Builds the Lua side of a bound class: a metatable for its objects, with separate tables for
 * methods, getters, setters and constructors, and a class table that scripts call to construct.
 * DefineClass must come first, because StoreMember and LinkBase find the metatable in the registry
 * under the address of the ClassInfo. The metamethod closures hold the member tables themselves,
 * so members stored later are visible at once, even to existing objects.
 */
#include "engine/lua/LuaClass.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/lua/LuaInternal.h"

namespace engine::lua_detail {

namespace {

// Field names in a class metatable where its member tables live.
constexpr const char* kMethods = ".methods";
constexpr const char* kGetters = ".getters";
constexpr const char* kSetters = ".setters";
constexpr const char* kCtors = ".ctors";

// Only real strings are converted, because lua_tostring would change a number in place on the
// stack.
const char* KeyName(lua_State* L, int idx) {
  return lua_type(L, idx) == LUA_TSTRING ? lua_tostring(L, idx) : "?";
}

const char* BoxClassName(const ObjectBox* box) { return box ? ClassName(*box->cls) : "object"; }

// __index(obj, key): a method, else a property read through its getter.
// Upvalues: the method table and the getter table (chained to the bases').
int ObjectIndex(lua_State* L) {
  // Methods are tried first, so a method hides a property of the same name. lua_gettable is used
  // rather than a raw read because it follows the links to base classes that LinkBase sets. A name
  // found in neither table reads as nil.
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(2)) == LUA_TNIL) return 1;
  const ObjectBox* box = ToBox(L, 1);
  if (box && !BoxAlive(*box))
    return luaL_error(L, "attempt to read '%s' of a destroyed %s", KeyName(L, 2), BoxClassName(box));
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

// __newindex(obj, key, value) through the setter table (upvalue 1).
int ObjectNewIndex(lua_State* L) {
  // Unlike a read, writing an unknown name is an error, and that is tested before whether the
  // object is still alive.
  const ObjectBox* box = ToBox(L, 1);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TNIL)
    return luaL_error(L, "%s has no writable member '%s'", BoxClassName(box), KeyName(L, 2));
  if (box && !BoxAlive(*box))
    return luaL_error(L, "attempt to write '%s' of a destroyed %s", KeyName(L, 2), BoxClassName(box));
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 3);
  lua_call(L, 2, 0);
  return 0;
}

int ObjectGc(lua_State* L) {
  ObjectBox* box = ToBox(L, 1);
  if (!box || !box->deleter || !box->ptr) return 0;
  auto deleter = box->deleter;
  void* p = box->ptr;
  // The box is emptied before the deleter runs, so a second call on the same userdata returns
  // early instead of freeing the object twice.
  box->deleter = nullptr;
  box->ptr = nullptr;
  deleter(p);
  return 0;
}

int ObjectEq(lua_State* L) {
  const ObjectBox* a = ToBox(L, 1);
  const ObjectBox* b = ToBox(L, 2);
  bool same = false;
  if (a && b) {
    // Two handles are equal only if slot and generation both match: slot 3 generation 1 differs
    // from slot 3 generation 2, a later user of that slot. Other pairs compare addresses, and null
    // equals nothing here.
    if (a->checked && b->checked)
      same = a->slot == b->slot && a->gen == b->gen;
    else
      same = a->ptr && a->ptr == b->ptr;
  }
  lua_pushboolean(L, same);
  return 1;
}

int ObjectToString(lua_State* L) {
  const ObjectBox* box = ToBox(L, 1);
  if (box && BoxAlive(*box))
    lua_pushfstring(L, "%s: %p", BoxClassName(box), box->ptr);
  else
    lua_pushfstring(L, "%s (destroyed)", BoxClassName(box));
  return 1;
}

// Calls the constructor registered for the number of arguments from `first`
// on. Upvalues: the constructor table and the class name.
int Construct(lua_State* L, int first) {
  // Foo.New(5) has first = 1 and top = 1, while Foo(5) has first = 2 and top = 2 because the class
  // table sits below; both give n = 1. With no arguments n is 0, which is a valid key for the raw
  // lookup.
  const int n = lua_gettop(L) - first + 1;
  if (lua_rawgeti(L, lua_upvalueindex(1), n) == LUA_TNIL)
    return luaL_error(L, "%s has no constructor taking %d argument(s)", lua_tostring(L, lua_upvalueindex(2)), n);
  // lua_call expects the function below its arguments, so the constructor just pushed is moved
  // under them.
  lua_insert(L, first);
  lua_call(L, n, 1);
  return 1;
}

int ClassNew(lua_State* L) { return Construct(L, 1); }
int ClassCall(lua_State* L) { return Construct(L, 2); }  // Foo(...): the class table comes first

// Pushes the member table `key` of the state's metatable for `info`; false
// (nothing pushed) when the class is not bound here.
bool PushMemberTable(lua_State* L, const ClassInfo& info, const char* key) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &info) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  lua_pushstring(L, key);
  lua_rawget(L, -2);
  lua_remove(L, -2);
  return true;
}

}  // namespace

bool DefineClass(lua_State* L, ClassInfo& info, std::string_view path) {
  if (!L) return false;
  lua_checkstack(L, 12);
  const int top = lua_gettop(L);
  // A class already bound in this state is left as it is: the new path is not added and info.name
  // keeps its value.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &info) == LUA_TTABLE) {
    lua_settop(L, top);
    return true;
  }
  lua_settop(L, top);
  info.name = std::string(path);

  lua_createtable(L, 0, 12);
  const int mt = lua_gettop(L);
  const char* const tables[] = {kMethods, kGetters, kSetters, kCtors};
  for (const char* key : tables) {
    lua_newtable(L);
    lua_setfield(L, mt, key);
  }
  lua_getfield(L, mt, kMethods);
  lua_getfield(L, mt, kGetters);
  lua_pushcclosure(L, ObjectIndex, 2);
  lua_setfield(L, mt, "__index");
  lua_getfield(L, mt, kSetters);
  lua_pushcclosure(L, ObjectNewIndex, 1);
  lua_setfield(L, mt, "__newindex");
  lua_pushcfunction(L, ObjectGc);
  lua_setfield(L, mt, "__gc");
  lua_pushcfunction(L, ObjectEq);
  lua_setfield(L, mt, "__eq");
  lua_pushcfunction(L, ObjectToString);
  lua_setfield(L, mt, "__tostring");
  lua_pushstring(L, info.name.c_str());
  lua_setfield(L, mt, "__name");

  // The class table: reuse a table already at the path (nested classes or
  // functions registered first), so nothing placed there is lost.
  RawGetPath(L, path);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
  }
  const int cls = lua_gettop(L);
  lua_getfield(L, mt, kCtors);
  lua_pushstring(L, info.name.c_str());
  lua_pushcclosure(L, ClassNew, 2);
  lua_setfield(L, cls, "New");
  lua_createtable(L, 0, 1);
  lua_getfield(L, mt, kCtors);
  lua_pushstring(L, info.name.c_str());
  lua_pushcclosure(L, ClassCall, 2);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, cls);

  // PlaceValue consumes its value, hence the copy. The metatable is registered only after
  // placement succeeds, so a failed attempt leaves the class unbound and a later call starts
  // afresh.
  lua_pushvalue(L, cls);
  if (!PlaceValue(L, path)) {
    lua_settop(L, top);
    return false;
  }
  lua_pushvalue(L, mt);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &info);
  lua_settop(L, top);
  return true;
}

// The function is popped on both the failure and the success path, so callers need no cleanup.
void StoreMember(lua_State* L, const ClassInfo& info, MemberKind kind, std::string_view name, int arity) {
  const int fn = lua_gettop(L);
  const char* key = kind == MemberKind::Method   ? kMethods
                    : kind == MemberKind::Getter ? kGetters
                    : kind == MemberKind::Setter ? kSetters
                                                 : kCtors;
  if (!PushMemberTable(L, info, key)) {
    Log::Error(Format("Lua: member '{0}' added to class {1}, which is not bound", name, ClassName(info)));
    lua_settop(L, fn - 1);
    return;
  }
  // Constructors are keyed by arity alone, so Ctor<int> followed by Ctor<float> leaves only the
  // second.
  if (kind == MemberKind::Ctor) {
    lua_pushvalue(L, fn);
    lua_rawseti(L, -2, arity);
  } else {
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, fn);
    lua_rawset(L, -3);
  }
  lua_settop(L, fn - 1);
}

std::string MemberName(const ClassInfo& info, std::string_view separator, std::string_view member) {
  std::string s = info.name;
  s.append(separator);
  s.append(member);
  return s;
}

// Each member table gets a metatable whose __index is the base's matching table, so lookups climb
// through grandparents, and base members added later are seen too. A second call replaces the
// first link, so a class has one base. Constructors are left out and are not inherited.
void LinkBase(lua_State* L, const ClassInfo& info, const ClassInfo& base) {
  lua_checkstack(L, 6);
  const int top = lua_gettop(L);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &base) != LUA_TTABLE) {
    Log::Error(Format("Lua: {0} names a base class that is not bound", ClassName(info)));
    lua_settop(L, top);
    return;
  }
  const char* const tables[] = {kMethods, kGetters, kSetters};
  for (const char* key : tables) {
    if (!PushMemberTable(L, info, key)) break;
    lua_createtable(L, 0, 1);
    // The result needs no test because the base was found to be bound above; the setfield that
    // follows relies on this push.
    PushMemberTable(L, base, key);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
  }
  lua_settop(L, top);
}

}  // namespace engine::lua_detail
