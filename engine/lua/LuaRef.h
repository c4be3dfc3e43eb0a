#pragma once
// Handles to Lua values kept by C++ code: tables and functions that native
// objects hold on to between calls (window tables, callbacks, story jumps).
//
// A handle is a registry reference. It keeps the value alive while the
// handle exists, copies into a second reference, and outlives its state
// safely: once the LuaState is gone the handle reads empty and its calls
// fail (logged), and destroying it does nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

struct lua_State;

namespace engine {

class LuaValue;

namespace lua_detail {
// Shared between a state and every handle into it; L is cleared when the
// state closes so that handles left behind turn inert.
struct Core {
  lua_State* L = nullptr;
};
}  // namespace lua_detail

// The result of a call that yields R: an empty optional on failure (the
// error is logged), or, for calls that yield nothing, whether it succeeded.
template <typename R>
using LuaResult = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

class LuaRef {
 public:
  LuaRef() = default;
  LuaRef(const LuaRef& other);
  LuaRef(LuaRef&& other) noexcept;
  LuaRef& operator=(const LuaRef& other);
  LuaRef& operator=(LuaRef&& other) noexcept;
  ~LuaRef();

  // Refers to a value of a state that is still open.
  bool Valid() const;
  explicit operator bool() const { return Valid(); }
  void Reset();
  // The state's main thread, or null when empty or closed.
  lua_State* State() const;

  // Pushes the value (nil when empty, closed, or from another state).
  void Push(lua_State* L) const;
  // A handle to the value at idx; nil gives an empty handle.
  static LuaRef FromStack(lua_State* L, int idx);

 protected:
  std::shared_ptr<lua_detail::Core> core_;
  int ref_ = -2;  // no reference
};

// A Lua function. Call<R>(args...) runs it protected and converts the first
// result to R; CallAll collects every result.
class LuaFunction : public LuaRef {
 public:
  LuaFunction() = default;
  // Wraps a handle the caller knows to be a function.
  explicit LuaFunction(LuaRef ref) : LuaRef(std::move(ref)) {}

  template <typename R = void, typename... Args>
  LuaResult<R> Call(Args&&... args) const;
  template <typename... Args>
  std::optional<std::vector<LuaValue>> CallAll(Args&&... args) const;
  // With an argument list decided at run time; every result.
  std::optional<std::vector<LuaValue>> CallArgs(const std::vector<LuaValue>& args) const;
};

// A Lua table. Keys given as text may be dotted paths into nested tables
// ("animArgs.time"); reads go through metatables like Lua code would.
class LuaTable : public LuaRef {
 public:
  LuaTable() = default;
  // Wraps a handle the caller knows to be a table.
  explicit LuaTable(LuaRef ref) : LuaRef(std::move(ref)) {}

  // The value, or empty when it is nil (silently) or of another type (logged).
  template <typename T>
  std::optional<T> Get(std::string_view path) const;
  template <typename T>
  std::optional<T> Get(std::int64_t index) const;
  // Sets a field (missing tables along a dotted path are created).
  template <typename T>
  bool Set(std::string_view path, T&& value) const;
  template <typename T>
  bool Set(std::int64_t index, T&& value) const;
  // The whole table as a C++ value (an array, a string-keyed map...).
  template <typename T>
  std::optional<T> As() const;
  // The length of the array part (the # operator without metamethods).
  std::size_t Length() const;

  // Calls the function stored under `path`; pass the table itself first for
  // method-style functions (OnOpen(table, ...)).
  template <typename R = void, typename... Args>
  LuaResult<R> Call(std::string_view path, Args&&... args) const;
  template <typename... Args>
  std::optional<std::vector<LuaValue>> CallAll(std::string_view path, Args&&... args) const;
  std::optional<std::vector<LuaValue>> CallArgs(std::string_view path, const std::vector<LuaValue>& args) const;
};

}  // namespace engine

// LuaValue, then the marshalling code that defines the template members above.
#include "engine/lua/LuaValue.h"
