#pragma once
// Shared by the sources of engine/lua only: the Lua C API and the layout of
// the userdata the binding creates.
#include <lua.hpp>

#include <cstdint>
#include <string_view>

#include "engine/lua/LuaStack.h"

namespace engine::lua_detail {

inline constexpr std::uint32_t kBoxMagic = 0x4c4f424a;

// The userdata of a bound object.
struct ObjectBox {
  std::uint32_t magic;
  std::uint32_t slot;  // handle of an engine object (checked)
  std::uint32_t gen;
  bool checked;
  const ClassInfo* cls;    // the class the pointer is typed as
  void* ptr;               // null once handed back to C++ (unchecked objects)
  void (*deleter)(void*);  // set while Lua owns the object
};

// The box at idx, or null when the value is not a bound object.
ObjectBox* ToBox(lua_State* L, int idx);

inline bool BoxAlive(const ObjectBox& box) {
  return box.ptr && (!box.checked || HandleTable::Alive(box.slot, box.gen));
}

// Adds a traceback to an error message.
int MessageHandler(lua_State* L);
// Loads text (mode "t": never precompiled chunks), skipping a UTF-8
// byte-order mark. Leaves the chunk or the error message on the stack.
int LoadText(lua_State* L, std::string_view code, const char* chunkName);
// Raw walks from the globals along a dotted path.
// PlaceValue pops the value on top into it, creating missing tables.
bool PlaceValue(lua_State* L, std::string_view path);
// Pushes the value at the path, or nil.
void RawGetPath(lua_State* L, std::string_view path);

// Registry key of the metatable of callable upvalue blocks.
inline const char kCallableMetaKey = 0;
int CallableGc(lua_State* L);

}  // namespace engine::lua_detail
