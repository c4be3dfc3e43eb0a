/*
 * Keeps Lua values alive for C++ through registry entries and wraps them, with plain data, in one
 * tagged value type. A handle pairs an entry number with the core shared by its state, and Valid()
 * checks both, so closing the state empties the handles without visiting them. FromStack creates
 * an entry, Push puts its value back on a stack and Reset gives it up. Tables, functions and
 * userdata inside a LuaValue are held through such handles.
 */
#include "engine/lua/LuaRef.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/lua/LuaInternal.h"
#include "engine/lua/LuaState.h"
#include "engine/lua/LuaValue.h"

namespace engine {

// ---- LuaRef

LuaRef::LuaRef(const LuaRef& other) { *this = other; }

LuaRef::LuaRef(LuaRef&& other) noexcept : core_(std::move(other.core_)), ref_(other.ref_) {
  other.ref_ = LUA_NOREF;
}

LuaRef& LuaRef::operator=(const LuaRef& other) {
  if (this == &other) return *this;
  Reset();
  if (other.Valid()) {
    lua_State* L = other.core_->L;
    if (lua_checkstack(L, 1)) {
      // Every handle owns its own entry: the value is pushed from the source's entry and luaL_ref
      // pops it into a new one. Sharing the number would let one handle's Reset free the entry
      // under the other.
      lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref_);
      ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
      core_ = other.core_;
    }
  }
  return *this;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  core_ = std::move(other.core_);
  ref_ = other.ref_;
  other.ref_ = LUA_NOREF;
  return *this;
}

LuaRef::~LuaRef() { Reset(); }

bool LuaRef::Valid() const { return core_ && core_->L && ref_ != LUA_NOREF && ref_ != LUA_REFNIL; }

void LuaRef::Reset() {
  // The entry is released only while the state is open; afterwards just the C++ side is cleared. A
  // second call finds the handle empty and does nothing.
  if (Valid()) luaL_unref(core_->L, LUA_REGISTRYINDEX, ref_);
  core_.reset();
  ref_ = LUA_NOREF;
}

lua_State* LuaRef::State() const { return Valid() ? core_->L : nullptr; }

void LuaRef::Push(lua_State* L) const {
  if (!Valid()) {
    lua_pushnil(L);
    return;
  }
  LuaState* owner = LuaState::From(L);
  // Entry numbers mean something only within their own registry, so the same number in another
  // state could name an unrelated value. Every path pushes exactly one value, which keeps the
  // caller's stack count right.
  if (!owner || owner->core_ != core_) {
    Log::Error("Lua: a handle was used with a state it does not belong to");
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
}

LuaRef LuaRef::FromStack(lua_State* L, int idx) {
  LuaRef r;
  LuaState* owner = LuaState::From(L);
  // A refused value gives an empty handle. Otherwise luaL_ref consumes the pushed copy, so the
  // stack keeps its height.
  if (!owner || lua_isnoneornil(L, idx) || !lua_checkstack(L, 1)) return r;
  lua_pushvalue(L, idx);
  r.ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
  r.core_ = owner->core_;
  return r;
}

std::optional<std::vector<LuaValue>> LuaFunction::CallArgs(const std::vector<LuaValue>& args) const {
  return lua_detail::CallRefArgs(*this, args);
}

std::optional<std::vector<LuaValue>> LuaTable::CallArgs(std::string_view path,
                                                        const std::vector<LuaValue>& args) const {
  return lua_detail::CallPathArgs(State(), this, path, args);
}

std::size_t LuaTable::Length() const {
  lua_State* L = State();
  if (!L || !lua_checkstack(L, 1)) return 0;
  Push(L);
  const auto n = static_cast<std::size_t>(lua_istable(L, -1) ? lua_rawlen(L, -1) : 0);
  lua_pop(L, 1);
  return n;
}

// ---- LuaValue

LuaValue::LuaValue(LuaTable t) {
  if (t.Valid()) v_.emplace<LuaTable>(std::move(t));
}

LuaValue::LuaValue(LuaFunction f) {
  if (f.Valid()) v_.emplace<LuaFunction>(std::move(f));
}

LuaValue LuaValue::Userdata(LuaRef ref) {
  LuaValue v;
  if (ref.Valid()) v.v_.emplace<LuaRef>(std::move(ref));
  return v;
}

bool LuaValue::AsBool() const {
  if (const bool* b = std::get_if<bool>(&v_)) return *b;
  return !IsNil();
}

// A stored 2.0 gives 2, while 2.5, NaN and 2^63 give the fallback. The upper bound is exclusive
// because 2^63 fits a double but not an int64.
std::int64_t LuaValue::AsInteger(std::int64_t fallback) const {
  if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (const auto* d = std::get_if<double>(&v_)) {
    // In range and integral, as Lua's own float-to-integer conversion asks.
    if (std::floor(*d) == *d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0)
      return static_cast<std::int64_t>(*d);
  }
  return fallback;
}

double LuaValue::AsNumber(double fallback) const {
  if (const auto* d = std::get_if<double>(&v_)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
  return fallback;
}

std::string LuaValue::AsString() const {
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&v_)) return std::to_string(*i);
  // 3.0 prints as "3" and gains ".0", while 1e+100, inf and nan already contain one of the
  // searched characters and stay as printed.
  if (const auto* d = std::get_if<double>(&v_)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, LUA_NUMBER_FMT, *d);
    // Lua writes floats with integral values as "1.0".
    if (std::strpbrk(buf, ".eEnNiI") == nullptr) std::strcat(buf, ".0");
    return buf;
  }
  return {};
}

std::string_view LuaValue::Text() const {
  if (const auto* s = std::get_if<std::string>(&v_)) return *s;
  return {};
}

LuaTable LuaValue::AsTable() const {
  if (const auto* t = std::get_if<LuaTable>(&v_)) return *t;
  return {};
}

LuaFunction LuaValue::AsFunction() const {
  if (const auto* f = std::get_if<LuaFunction>(&v_)) return *f;
  return {};
}

const LuaRef* LuaValue::Ref() const {
  if (const auto* t = std::get_if<LuaTable>(&v_)) return t;
  if (const auto* f = std::get_if<LuaFunction>(&v_)) return f;
  return std::get_if<LuaRef>(&v_);
}

bool operator==(const LuaValue& a, const LuaValue& b) {
  if (a.IsNumber() && b.IsNumber()) {
    // Two integers are compared without passing through double, which would make 9007199254740993
    // and 9007199254740992 equal. Mixed kinds compare as doubles, so 2 equals 2.0.
    if (a.GetKind() == LuaValue::Kind::Integer && b.GetKind() == LuaValue::Kind::Integer)
      return a.AsInteger() == b.AsInteger();
    return a.AsNumber() == b.AsNumber();
  }
  if (a.GetKind() != b.GetKind()) return false;
  switch (a.GetKind()) {
    case LuaValue::Kind::Nil:
      return true;
    case LuaValue::Kind::Boolean:
      return a.AsBool() == b.AsBool();
    case LuaValue::Kind::String:
      return std::get<std::string>(a.v_) == std::get<std::string>(b.v_);
    default: {
      const LuaRef* ra = a.Ref();
      const LuaRef* rb = b.Ref();
      lua_State* L = ra->State();
      // Two handles to one object have different entry numbers, so the values themselves are
      // pushed and compared raw, without running __eq. Once the state has closed, such a value is
      // unequal even to itself.
      if (!L || L != rb->State() || !lua_checkstack(L, 2)) return false;
      ra->Push(L);
      rb->Push(L);
      const bool same = lua_rawequal(L, -1, -2) != 0;
      lua_pop(L, 2);
      return same;
    }
  }
}

}  // namespace engine
