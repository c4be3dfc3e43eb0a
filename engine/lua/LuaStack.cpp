/*
 * Moves values between C++ and the Lua stack and runs Lua code under protection. Conversion
 * failures travel as C++ ConvertError exceptions, while errors inside protected functions are Lua
 * errors that FinishCall catches, logs and turns into -1. A call goes in a fixed order: a Begin
 * function pushes the message handler and the callee and returns the handler's index, the caller
 * pushes arguments, FinishCall runs it, and the caller reads results above that index before
 * cutting the stack back below it. Bound objects and callables live in userdata blocks whose
 * headers record how to check and destroy them.
 */
#include "engine/lua/LuaStack.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/lua/LuaInternal.h"
#include "engine/lua/LuaState.h"

namespace engine::lua_detail {

// Results of TypeAt are raw Lua type codes, so the binding's own constants must have the same
// numbers. A Lua build that numbers types differently stops here at compile time.
static_assert(kTypeNone == LUA_TNONE && kTypeNil == LUA_TNIL && kTypeBoolean == LUA_TBOOLEAN &&
              kTypeLightUserdata == LUA_TLIGHTUSERDATA && kTypeNumber == LUA_TNUMBER &&
              kTypeString == LUA_TSTRING && kTypeTable == LUA_TTABLE && kTypeFunction == LUA_TFUNCTION &&
              kTypeUserdata == LUA_TUSERDATA && kTypeThread == LUA_TTHREAD);
// The casts between lua_Integer and int64 in this code lose nothing only while the two have the
// same size.
static_assert(std::is_same_v<lua_Integer, std::int64_t> || sizeof(lua_Integer) == sizeof(std::int64_t));

namespace {

// The type name Lua would show: __name for bound objects, then the basic type.
void DescribeType(lua_State* L, int idx, char* out, std::size_t size) {
  if (luaL_getmetafield(L, idx, "__name") == LUA_TSTRING) {
    // The text is copied before the pop, because Lua may free the string once it is off the stack.
    CopyText(out, size, lua_tostring(L, -1));
    lua_pop(L, 1);
    return;
  }
  if (lua_type(L, idx) == LUA_TLIGHTUSERDATA) {
    CopyText(out, size, "light userdata");
    return;
  }
  CopyText(out, size, luaL_typename(L, idx));
}

}  // namespace

// Cuts the text to fit and always terminates it when size is above zero: "hello" into 4 bytes
// becomes "hel". A null source gives an empty string.
void CopyText(char* dst, std::size_t size, const char* src) {
  if (size == 0) return;
  std::size_t n = src ? std::strlen(src) : 0;
  if (n >= size) n = size - 1;
  if (n) std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// ---- conversion failures

void ThrowExpected(lua_State* L, int idx, const char* expected) {
  ConvertError e;
  char got[64];
  DescribeType(L, idx, got, sizeof got);
  std::snprintf(e.text, sizeof e.text, "%s expected, got %s", expected, got);
  throw e;
}

void ThrowDead(const char* className) {
  ConvertError e;
  e.dead = true;
  CopyText(e.text, sizeof e.text, className);
  throw e;
}

void ThrowText(const char* text) {
  ConvertError e;
  CopyText(e.text, sizeof e.text, text);
  throw e;
}

// Must be called from inside a catch block, with e bound by reference to the exception being
// handled. Each nesting level adds its place in front, so "number expected, got nil" becomes, with
// what "item" and index 3, "item 3: number expected, got nil".
void RethrowInside(ConvertError& e, const char* what, std::int64_t index) {
  char buf[sizeof e.text + 160];
  // The new text is built in a separate buffer because e.text is also one of its inputs.
  std::snprintf(buf, sizeof buf, "%s %lld: %s", what, static_cast<long long>(index), e.text);
  CopyText(e.text, sizeof e.text, buf);
  // The bare throw passes on the same exception object, so the edited text goes with it.
  throw;
}

void RethrowInside(ConvertError& e, const char* what, std::string_view key) {
  char buf[sizeof e.text + 160];
  // A string_view need not end in a zero byte, so the length is given explicitly, limited to 60
  // bytes to leave room for the inner message.
  std::snprintf(buf, sizeof buf, "%s '%.*s': %s", what, static_cast<int>(key.size() > 60 ? 60 : key.size()),
                key.data(), e.text);
  CopyText(e.text, sizeof e.text, buf);
  throw;
}

void LogConvertError(std::string_view what, const ConvertError& e) {
  if (e.dead)
    Log::Error(Format("Lua: '{0}' is a destroyed {1}", what, e.text));
  else
    Log::Error(Format("Lua: '{0}': {1}", what, e.text));
}

// ---- stack primitives

int GetTop(lua_State* L) { return lua_gettop(L); }
void SetTop(lua_State* L, int idx) { lua_settop(L, idx); }
int AbsIndex(lua_State* L, int idx) { return lua_absindex(L, idx); }
int TypeAt(lua_State* L, int idx) { return lua_type(L, idx); }
bool CheckStack(lua_State* L, int extra) { return lua_checkstack(L, extra) != 0; }
void Pop(lua_State* L, int n) { lua_pop(L, n); }
void PushNil(lua_State* L) { lua_pushnil(L); }
void PushBoolean(lua_State* L, bool b) { lua_pushboolean(L, b ? 1 : 0); }
void PushInteger(lua_State* L, std::int64_t i) { lua_pushinteger(L, static_cast<lua_Integer>(i)); }
void PushNumber(lua_State* L, double d) { lua_pushnumber(L, static_cast<lua_Number>(d)); }
void PushString(lua_State* L, const char* s, std::size_t len) { lua_pushlstring(L, s, len); }
bool ToBoolean(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }

bool ToInteger(lua_State* L, int idx, std::int64_t* out) {
  int ok = 0;
  // Numbers only: a numeric string is still a string to the binding.
  if (lua_type(L, idx) != LUA_TNUMBER) return false;
  *out = static_cast<std::int64_t>(lua_tointegerx(L, idx, &ok));
  // A float with an exact integer value is accepted, so 3.0 gives 3. For 3.5 the result is false
  // and *out holds 0.
  return ok != 0;
}

bool ToNumber(lua_State* L, int idx, double* out) {
  if (lua_type(L, idx) != LUA_TNUMBER) return false;
  *out = static_cast<double>(lua_tonumber(L, idx));
  return true;
}

bool IsIntegerValue(lua_State* L, int idx) { return lua_isinteger(L, idx) != 0; }

// Returns null for anything but strings and numbers. A number is turned into a string in its stack
// slot, so this must not be used on a key during a Next loop, where lua_next would then be
// confused. The pointer is good only while the value stays reachable in Lua.
const char* ToString(lua_State* L, int idx, std::size_t* len) {
  const int t = lua_type(L, idx);
  if (t != LUA_TSTRING && t != LUA_TNUMBER) return nullptr;
  return lua_tolstring(L, idx, len);
}

void CreateTable(lua_State* L, int arrayHint, int fieldHint) { lua_createtable(L, arrayHint, fieldHint); }
void RawSetIndex(lua_State* L, int table, std::int64_t n) { lua_rawseti(L, table, static_cast<lua_Integer>(n)); }

void RawSetField(lua_State* L, int table, std::string_view key) {
  // A relative table index would point elsewhere after the key is pushed, so it is made absolute
  // first. The insert then puts the key below the value already on top, the order lua_rawset
  // expects, and both are popped.
  table = lua_absindex(L, table);
  lua_pushlstring(L, key.data(), key.size());
  lua_insert(L, -2);
  lua_rawset(L, table);
}

void RawGetIndex(lua_State* L, int table, std::int64_t n) { lua_rawgeti(L, table, static_cast<lua_Integer>(n)); }
std::size_t RawLength(lua_State* L, int idx) { return static_cast<std::size_t>(lua_rawlen(L, idx)); }
// Takes the previous key from the top and pushes the next key and value; at the end it pushes
// nothing. Start with nil on top, and pop only the value between steps.
bool Next(lua_State* L, int table) { return lua_next(L, table) != 0; }

// Converting a double beyond float's range is undefined in C++, so such values become infinity
// explicitly: 1e39 gives +infinity and -1e39 gives -infinity.
float ToFloat(double d) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);  // NaN stays NaN
}

void PushVec3(lua_State* L, const Vec3& v) {
  lua_createtable(L, 0, 3);
  lua_pushnumber(L, v.x);
  lua_setfield(L, -2, "x");
  lua_pushnumber(L, v.y);
  lua_setfield(L, -2, "y");
  lua_pushnumber(L, v.z);
  lua_setfield(L, -2, "z");
}

// Fields are read raw, so metatables do not take part. A missing field counts as 0, so {x=1, z=3}
// gives (1, 0, 3), but a numeric string such as "5" is refused.
Vec3 ToVec3(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TTABLE) ThrowExpected(L, idx, "vector {x=, y=, z=}");
  idx = lua_absindex(L, idx);
  float c[3] = {0, 0, 0};
  static const char* const kNames[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    lua_pushstring(L, kNames[i]);
    const int t = lua_rawget(L, idx);
    if (t == LUA_TNUMBER) {
      c[i] = ToFloat(static_cast<double>(lua_tonumber(L, -1)));
    } else if (t != LUA_TNIL) {
      ConvertError e;
      // The message is written while the offending value is still on top, since its type name is
      // read from there; the pop then restores the stack before the throw.
      std::snprintf(e.text, sizeof e.text, "vector field %s: number expected, got %s", kNames[i],
                    luaL_typename(L, -1));
      lua_pop(L, 1);
      throw e;
    }
    lua_pop(L, 1);
  }
  return {c[0], c[1], c[2]};
}

// ---- callables

namespace {
// Sits at the start of each callable's userdata block, with the payload directly behind it. Code
// outside these helpers sees only the payload pointer, and HeaderOf steps back by the header's
// size.
struct CallableHeader {
  void (*destroy)(void*);
};
// Keeps the payload's offset a multiple of pointer alignment, so a pointer stored at its start is
// aligned.
static_assert(sizeof(CallableHeader) % alignof(void*) == 0);

CallableHeader* HeaderOf(void* payload) {
  return reinterpret_cast<CallableHeader*>(static_cast<char*>(payload) - sizeof(CallableHeader));
}
}  // namespace

// Leaves the new userdata on the stack and returns the address of its uninitialised payload. The
// destructor starts out null, so if the payload is never constructed, collection does not try to
// destroy it. Call SetCallableDestructor once construction has succeeded.
void* NewCallable(lua_State* L, std::size_t size) {
  void* mem = lua_newuserdatauv(L, sizeof(CallableHeader) + size, 0);
  auto* header = new (mem) CallableHeader{nullptr};
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kCallableMetaKey);
  lua_setmetatable(L, -2);
  return reinterpret_cast<char*>(header) + sizeof(CallableHeader);
}

void SetCallableDestructor(void* payload, void (*destroy)(void*)) { HeaderOf(payload)->destroy = destroy; }

// Expects the callable's userdata on top of the stack. It becomes upvalue 1, where CurrentCallable
// finds it, and the name becomes upvalue 2, which RaiseFault reads. The closure keeps both alive.
void PushCallableClosure(lua_State* L, CFunction fn, std::string_view name) {
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, fn, 2);
}

void* CurrentCallable(lua_State* L) {
  return static_cast<char*>(lua_touserdata(L, lua_upvalueindex(1))) + sizeof(CallableHeader);
}

int CallableGc(lua_State* L) {
  auto* header = static_cast<CallableHeader*>(lua_touserdata(L, 1));
  if (header && header->destroy) {
    auto destroy = header->destroy;
    // Cleared before the destructor runs, so a second call on the same userdata does nothing.
    header->destroy = nullptr;
    destroy(reinterpret_cast<char*>(header) + sizeof(CallableHeader));
  }
  return 0;
}

// ---- objects

ObjectBox* ToBox(lua_State* L, int idx) {
  // The size is compared before the block is read, so a smaller userdata from elsewhere is never
  // read past its end. Light userdata has another type code and is refused at once.
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_rawlen(L, idx) != sizeof(ObjectBox)) return nullptr;
  auto* box = static_cast<ObjectBox*>(lua_touserdata(L, idx));
  return box->magic == kBoxMagic ? box : nullptr;
}

const char* ClassName(const ClassInfo& cls) { return cls.name.empty() ? "object" : cls.name.c_str(); }

// Pushes exactly one value: a box around p, or nil. A non-null deleter marks the object as owned
// by Lua; without one it remains C++'s. With an identity, the slot and generation are recorded so
// that later uses can tell whether the object still exists.
void PushObject(lua_State* L, const ClassInfo& cls, void* p, const Identity* identity, void (*deleter)(void*)) {
  if (!p) {
    lua_pushnil(L);
    return;
  }
  // The address of the ClassInfo is the registry key of the class's metatable, so that object must
  // stay at one address for as long as the state uses it.
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &cls) != LUA_TTABLE) {
    lua_pop(L, 1);
    Log::Error(Format("Lua: a value of class {0} reached Lua but the class is not bound", ClassName(cls)));
    // Ownership was already handed over, so with no box to carry it the object is deleted here
    // rather than leaked.
    if (deleter) deleter(p);
    lua_pushnil(L);
    return;
  }
  auto* box = static_cast<ObjectBox*>(lua_newuserdatauv(L, sizeof(ObjectBox), 0));
  box->magic = kBoxMagic;
  box->checked = identity != nullptr;
  box->slot = identity ? identity->HandleSlot() : 0;
  box->gen = identity ? identity->HandleGeneration() : 0;
  box->cls = &cls;
  box->ptr = p;
  box->deleter = deleter;
  // Puts the box below the metatable pushed earlier, so that lua_setmetatable pops the metatable
  // and applies it to the box.
  lua_insert(L, -2);
  lua_setmetatable(L, -2);
}

namespace {
// Walks from the box's actual class towards its bases, letting each toBase adjust the pointer,
// since a base part may lie at another address. For C derived from B derived from A, wanting A
// takes two steps. Null means that the wanted class is not on the chain, or that the box holds no
// pointer.
void* Upcast(const ObjectBox& box, const ClassInfo& want) {
  void* p = box.ptr;
  const ClassInfo* c = box.cls;
  while (c && c != &want) {
    if (!c->toBase) return nullptr;
    p = c->toBase(p);
    c = c->base;
  }
  return c ? p : nullptr;
}
}  // namespace

void* ToObject(lua_State* L, int idx, const ClassInfo& want, ObjectState* state) {
  // Covers an absent argument as well as nil, because LUA_TNONE is -1 and LUA_TNIL is 0.
  if (lua_type(L, idx) <= LUA_TNIL) {
    *state = ObjectState::Nil;
    return nullptr;
  }
  ObjectBox* box = ToBox(L, idx);
  if (!box) {
    *state = ObjectState::Other;
    return nullptr;
  }
  void* p = Upcast(*box, want);
  // A null result counts as a wrong class only if the box had a pointer to begin with; an emptied
  // box goes on to the liveness test. Class comes first, so a dead object of an unrelated class is
  // reported as the wrong type.
  if (!p && box->ptr) {
    *state = ObjectState::Other;
    return nullptr;
  }
  if (!BoxAlive(*box)) {
    *state = ObjectState::Dead;
    return nullptr;
  }
  *state = ObjectState::Ok;
  return p;
}

// Moves ownership from Lua to the caller. Nil, dead and foreign values return null with the reason
// in *state, while a live object that cannot be given away throws. Nothing in the box changes
// until all checks have passed.
void* TakeObject(lua_State* L, int idx, const ClassInfo& want, bool anyDerived, ObjectState* state) {
  void* p = ToObject(L, idx, want, state);
  if (*state != ObjectState::Ok) return nullptr;
  ObjectBox* box = ToBox(L, idx);
  if (!box->deleter) {
    ConvertError e;
    std::snprintf(e.text, sizeof e.text, "%s owned by Lua expected, got one owned by C++", ClassName(want));
    throw e;
  }
  // The new owner will delete through the wanted class, which for a derived object needs a virtual
  // destructor; anyDerived says whether that is allowed.
  if (box->cls != &want && !anyDerived) {
    ConvertError e;
    std::snprintf(e.text, sizeof e.text, "%s expected exactly (no virtual destructor), got %s", ClassName(want),
                  ClassName(*box->cls));
    throw e;
  }
  // Without its deleter the box no longer owns the object, and a second take is refused. An
  // unchecked box also loses its pointer, as it has no slot and generation to show later that the
  // object is gone.
  box->deleter = nullptr;
  if (!box->checked) box->ptr = nullptr;
  return p;
}

bool IsDeadObject(lua_State* L, int idx) {
  ObjectBox* box = ToBox(L, idx);
  return box && !BoxAlive(*box);
}

void ThrowObjectState(lua_State* L, int idx, const ClassInfo& cls, ObjectState state) {
  // ThrowDead does not return, so the type message below is reached only for the other states.
  if (state == ObjectState::Dead) ThrowDead(ClassName(cls));
  ThrowExpected(L, idx, ClassName(cls));
}

// ---- LuaValue

void Stack<LuaValue>::Push(lua_State* L, const LuaValue& v) {
  switch (v.GetKind()) {
    case LuaValue::Kind::Nil:
      lua_pushnil(L);
      break;
    case LuaValue::Kind::Boolean:
      lua_pushboolean(L, v.AsBool());
      break;
    case LuaValue::Kind::Integer:
      lua_pushinteger(L, v.AsInteger());
      break;
    case LuaValue::Kind::Number:
      lua_pushnumber(L, v.AsNumber());
      break;
    case LuaValue::Kind::String: {
      const std::string_view s = v.Text();
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case LuaValue::Kind::Table:
    case LuaValue::Kind::Function:
    case LuaValue::Kind::Userdata:
      v.Ref()->Push(L);
      break;
  }
}

LuaValue Stack<LuaValue>::Get(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN:
      return LuaValue(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER:
      // Integers and floats keep their separate kinds, so 1 and 1.0 go back to Lua as they came.
      if (lua_isinteger(L, idx)) return LuaValue(static_cast<std::int64_t>(lua_tointeger(L, idx)));
      return LuaValue(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
      std::size_t len;
      const char* s = lua_tolstring(L, idx, &len);
      // The explicit length keeps zero bytes inside the string, which a plain C string copy would
      // cut off.
      return LuaValue(std::string(s, len));
    }
    case LUA_TTABLE:
      return LuaValue(LuaTable(LuaRef::FromStack(L, idx)));
    case LUA_TFUNCTION:
      return LuaValue(LuaFunction(LuaRef::FromStack(L, idx)));
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
    case LUA_TTHREAD:
      return LuaValue::Userdata(LuaRef::FromStack(L, idx));
    default:
      return LuaValue();
  }
}

// ---- protected calls

namespace {

// Pushes root[path] walking dotted segments from the value at `root`.
void ResolvePath(lua_State* L, int root, const char* path, std::size_t len) {
  // Exactly one value, the current container, stays on the stack between steps. Lookups may run
  // __index and failures raise Lua errors, so this must run inside a protected call.
  lua_pushvalue(L, root);
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < len && path[end] != '.') ++end;
    const int t = lua_type(L, -1);
    if (t != LUA_TTABLE && t != LUA_TUSERDATA) {
      const char* type = luaL_typename(L, -1);
      if (start == 0) luaL_error(L, "cannot index a %s", type);
      // The prefix is the part already walked, without its last dot. For "a.b.c" with b missing,
      // start is 4 when the nil is seen, so the first 3 bytes give "'a.b' not found".
      const char* prefix = lua_pushlstring(L, path, start - 1);
      if (t == LUA_TNIL) luaL_error(L, "'%s' not found", prefix);
      luaL_error(L, "'%s' is a %s, not a table", prefix, type);
    }
    lua_pushlstring(L, path + start, end - start);
    lua_gettable(L, -2);
    lua_remove(L, -2);
    if (end >= len) return;
    start = end + 1;
  }
}

// [root, path, args...] -> every result of root[path](args...)
int CallByPath(lua_State* L) {
  std::size_t len;
  const char* path = lua_tolstring(L, 2, &len);
  ResolvePath(L, 1, path, len);
  const int t = lua_type(L, -1);
  if (t != LUA_TFUNCTION) {
    if (t == LUA_TNIL) return luaL_error(L, "function '%s' not found", path);
    // A value that is not a function may still be callable through __call. luaL_getmetafield
    // pushes nothing when the field is absent, so the pop is needed only when it was found.
    if (luaL_getmetafield(L, -1, "__call") == LUA_TNIL)
      return luaL_error(L, "'%s' is a %s, not a function", path, luaL_typename(L, -1));
    lua_pop(L, 1);
  }
  // Turns [root, path, args..., fn] into [fn, args...]. With two arguments the height goes from 5
  // to 4 to 3, and the count passed to lua_call is then 2.
  lua_replace(L, 2);
  lua_remove(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// [root, path] -> root[path]
int GetByPath(lua_State* L) {
  std::size_t len;
  const char* path = lua_tolstring(L, 2, &len);
  ResolvePath(L, 1, path, len);
  return 1;
}

// [root, path, value]: root[path] = value, creating missing tables.
int SetByPath(lua_State* L) {
  std::size_t len;
  const char* path = lua_tolstring(L, 2, &len);
  lua_pushvalue(L, 1);
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < len && path[end] != '.') ++end;
    if (!lua_istable(L, -1) && !lua_isuserdata(L, -1)) {
      const char* type = luaL_typename(L, -1);
      if (start == 0) return luaL_error(L, "cannot index a %s", type);
      const char* prefix = lua_pushlstring(L, path, start - 1);
      return luaL_error(L, "'%s' is a %s, not a table", prefix, type);
    }
    lua_pushlstring(L, path + start, end - start);
    if (end >= len) {
      lua_pushvalue(L, 3);
      lua_settable(L, -3);
      return 0;
    }
    // lua_gettable consumes a key, so a copy is used and the original is kept for storing a new
    // table if the lookup gives nil.
    lua_pushvalue(L, -1);
    if (lua_gettable(L, -3) == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -2);  // key
      lua_pushvalue(L, -2);  // new table
      // The stack is now parent, key, table, key, table, which puts the parent at -5. The call
      // consumes the upper pair and leaves the new table on top as the next container.
      lua_settable(L, -5);
    }
    lua_remove(L, -2);  // key
    lua_remove(L, -2);  // parent
    start = end + 1;
  }
}

// Pushes handler, fn, root and path, and returns the handler's index. That is at least 1, so 0 can
// mean failure, in which case nothing was pushed. extraSlots reserves room for what the caller
// adds before FinishCall.
int PushCall(lua_State* L, const LuaRef* root, std::string_view path, int extraSlots, lua_CFunction fn,
             const char* verb) {
  if (!L) {
    Log::Error(Format("Lua: cannot {0} '{1}': the state is closed", verb, path));
    return 0;
  }
  if (!lua_checkstack(L, extraSlots + 8)) {
    Log::Error(Format("Lua: cannot {0} '{1}': out of stack space", verb, path));
    return 0;
  }
  lua_pushcfunction(L, MessageHandler);
  const int base = lua_gettop(L);
  lua_pushcfunction(L, fn);
  if (root)
    root->Push(L);
  else
    lua_pushglobaltable(L);
  lua_pushlstring(L, path.data(), path.size());
  return base;
}

}  // namespace

int MessageHandler(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) {
    // An error object that is not a string may describe itself through __tostring; if that gives
    // no string either, its type name is used.
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
      msg = lua_tostring(L, -1);
    else
      msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  // Where it was raised: the innermost Lua function running (an error raised
  // in C, such as error() or a bound function's, is placed at the Lua line
  // that called it).
  lua_Debug ar;
  // Level 0 is this handler, so the search starts at 1. C functions have no current line and are
  // skipped.
  for (int level = 1; lua_getstack(L, level, &ar); ++level) {
    if (!lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0 || !ar.source) continue;
    std::string_view source(ar.source);
    if (!source.empty() && (source.front() == '@' || source.front() == '=')) source.remove_prefix(1);
    NotePlace(L, source, ar.currentline);
    break;
  }
  // The handler runs before the failed call's stack is unwound, which is why the traceback can
  // still show it. After lua_pcall returns those frames are gone.
  luaL_traceback(L, L, msg, 1);
  return 1;
}

int BeginPathCall(lua_State* L, const LuaRef* root, std::string_view path, int extraSlots) {
  // Root and path count as arguments to CallByPath, so FinishCall must be given the caller's
  // argument count plus 2.
  return PushCall(L, root, path, extraSlots, CallByPath, "call");
}

int BeginPathGet(lua_State* L, const LuaRef* root, std::string_view path) {
  return PushCall(L, root, path, 0, GetByPath, "read");
}

int BeginPathSet(lua_State* L, const LuaRef* root, std::string_view path) {
  return PushCall(L, root, path, 1, SetByPath, "set");
}

// Unlike the path variants it pushes the function itself with no root or path, so FinishCall gets
// the plain argument count.
int BeginRefCall(lua_State* L, const LuaRef& fn, int extraSlots) {
  if (!L) {
    Log::Error("Lua: call through an empty handle or one whose state is closed");
    return 0;
  }
  if (!lua_checkstack(L, extraSlots + 4)) {
    Log::Error("Lua: cannot call a function: out of stack space");
    return 0;
  }
  lua_pushcfunction(L, MessageHandler);
  const int base = lua_gettop(L);
  fn.Push(L);
  return base;
}

int FinishCall(lua_State* L, int base, int nargs, int nresults, std::string_view what) {
  // lua_pcall returns here even after a Lua error, so the enter and leave calls stay paired.
  EnterCall(L);
  const int status = lua_pcall(L, nargs, nresults < 0 ? LUA_MULTRET : nresults, base);
  LeaveCall(L);
  if (status != LUA_OK) {
    const char* msg = lua_tostring(L, -1);
    Log::Error(Format("Lua error in '{0}': {1}", what, msg ? msg : "(error object is not a string)"));
    NoteError(L, msg ? msg : "(error object is not a string)");
    // Drops the error value and the handler. It comes after the logging because msg points into
    // that error value.
    lua_settop(L, base - 1);
    return -1;
  }
  // Results lie directly above the handler, so base 5 and top 7 mean two results. The handler is
  // still on the stack, and the caller removes both with lua_settop(L, base - 1).
  return lua_gettop(L) - base;
}

std::optional<std::vector<LuaValue>> TakeAllResults(lua_State* L, int base, int nres) {
  // A failed call has already cleaned the stack. A successful call without results gives an empty
  // vector, which differs from the empty optional.
  if (nres < 0) return std::nullopt;
  std::vector<LuaValue> out;
  out.reserve(static_cast<std::size_t>(nres));
  for (int i = 1; i <= nres; ++i) out.push_back(Stack<LuaValue>::Get(L, base + i));
  lua_settop(L, base - 1);
  return out;
}

lua_State* StateOf(const LuaRef& r) { return r.State(); }

std::optional<std::vector<LuaValue>> CallPathArgs(lua_State* L, const LuaRef* root, std::string_view path,
                                                  const std::vector<LuaValue>& args) {
  const int n = static_cast<int>(args.size());
  const int base = BeginPathCall(L, root, path, n);
  if (base == 0) return std::nullopt;
  for (const LuaValue& v : args) Stack<LuaValue>::Push(L, v);
  // The 2 stands for root and path, which CallByPath receives below the arguments.
  return TakeAllResults(L, base, FinishCall(L, base, n + 2, -1, path));
}

std::optional<std::vector<LuaValue>> CallRefArgs(const LuaRef& fn, const std::vector<LuaValue>& args) {
  lua_State* L = fn.State();
  const int n = static_cast<int>(args.size());
  const int base = BeginRefCall(L, fn, n);
  if (base == 0) return std::nullopt;
  for (const LuaValue& v : args) Stack<LuaValue>::Push(L, v);
  return TakeAllResults(L, base, FinishCall(L, base, n, -1, "function"));
}

// ---- errors raised from bound functions

void RaiseFault(lua_State* L, const Fault& fault) {
  // The bound name (upvalue 2 of every binding closure), else the call site's.
  lua_Debug ar;
  const char* name = lua_tostring(L, lua_upvalueindex(2));
  if (!name) name = lua_getstack(L, 0, &ar) && lua_getinfo(L, "n", &ar) && ar.name ? ar.name : "?";
  switch (fault.kind) {
    case kFaultArgument:
      // A positive number lets Lua add its usual "bad argument #n" wording; otherwise the text
      // stands alone.
      if (fault.arg > 0) luaL_argerror(L, fault.arg, fault.text);
      luaL_error(L, "%s", fault.text);
      break;
    case kFaultDead:
      luaL_error(L, "attempt to use a destroyed %s (in '%s')", fault.text, name);
      break;
    default:
      luaL_error(L, "C++ exception in '%s': %s", name, fault.text);
      break;
  }
  lua_error(L);  // not reached
  std::abort();
}

void RaiseTop(lua_State* L) {
  lua_error(L);
  std::abort();
}

// ---- loading and placing

int LoadText(lua_State* L, std::string_view code, const char* chunkName) {
  // Lua's buffer loader does not skip a UTF-8 byte order mark as its file loader does, so it is
  // removed here. Mode "t" accepts source text only and refuses precompiled chunks. On failure the
  // error message is on the stack in place of the function.
  if (code.size() >= 3 && code.compare(0, 3, "\xEF\xBB\xBF") == 0) code.remove_prefix(3);
  return luaL_loadbufferx(L, code.data(), code.size(), chunkName, "t");
}

// Stores the value on top of the stack under a dotted global path and pops it whether or not that
// succeeds. For "ui.menu.Open", missing tables ui and ui.menu are created. Access is raw, so
// metamethods on the global table cannot interfere.
bool PlaceValue(lua_State* L, std::string_view path) {
  lua_checkstack(L, 6);
  const int value = lua_gettop(L);
  lua_pushglobaltable(L);
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('.', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view key = path.substr(start, end - start);
    lua_pushlstring(L, key.data(), key.size());
    if (end >= path.size()) {
      lua_pushvalue(L, value);
      lua_rawset(L, -3);
      lua_settop(L, value - 1);
      return true;
    }
    lua_pushvalue(L, -1);
    const int t = lua_rawget(L, -3);
    if (t == LUA_TNIL) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -2);
      lua_pushvalue(L, -2);
      lua_rawset(L, -5);
    } else if (t != LUA_TTABLE) {
      // An existing value that is not a table is left as it was. The message names the path up to
      // that point, such as 'ui.menu'.
      Log::Error(Format("Lua: cannot register '{0}': '{1}' is not a table", path, path.substr(0, end)));
      lua_settop(L, value - 1);
      return false;
    }
    // Removes first the key and then the parent, leaving the child table as the next container.
    lua_remove(L, -2);
    lua_remove(L, -2);
    start = end + 1;
  }
}

// Pushes one value in every case, giving nil where PlaceValue would create a table. Raw reads run
// no script code.
void RawGetPath(lua_State* L, std::string_view path) {
  lua_checkstack(L, 3);
  lua_pushglobaltable(L);
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find('.', start);
    if (end == std::string_view::npos) end = path.size();
    // Checked before each lookup because lua_rawget needs a real table. With a global a = 5, the
    // path "a.b" stops at the number and yields nil.
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_pushlstring(L, path.data() + start, end - start);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (end >= path.size()) return;
    start = end + 1;
  }
}

}  // namespace engine::lua_detail
