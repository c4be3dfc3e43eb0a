#pragma once
// A dynamically typed Lua value for generic code: argument arrays, returned
// value lists, tables walked without knowing their shape.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/lua/LuaRef.h"

namespace engine {

class LuaValue {
 public:
  // Userdata covers full and light userdata and threads.
  enum class Kind { Nil, Boolean, Integer, Number, String, Table, Function, Userdata };

  LuaValue() = default;
  LuaValue(std::nullptr_t) {}
  LuaValue(bool b) : v_(b) {}
  template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  LuaValue(I i) : v_(static_cast<std::int64_t>(i)) {}
  LuaValue(double d) : v_(d) {}
  LuaValue(float f) : v_(static_cast<double>(f)) {}
  LuaValue(const char* s) : v_(std::string(s ? s : "")) {}
  LuaValue(std::string_view s) : v_(std::string(s)) {}
  LuaValue(std::string s) : v_(std::move(s)) {}
  LuaValue(LuaTable t);
  LuaValue(LuaFunction f);
  // Any other referenced value (userdata, thread).
  static LuaValue Userdata(LuaRef ref);

  Kind GetKind() const { return static_cast<Kind>(v_.index()); }
  bool IsNil() const { return GetKind() == Kind::Nil; }
  bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Number; }

  // Lua's truthiness: only nil and false are false.
  bool AsBool() const;
  // An integer, or a float with an integral value; otherwise the fallback.
  std::int64_t AsInteger(std::int64_t fallback = 0) const;
  double AsNumber(double fallback = 0) const;
  // A string, or a number in Lua's text form; "" for anything else.
  std::string AsString() const;
  // The bytes of a string value, without copying; empty for other kinds.
  std::string_view Text() const;
  LuaTable AsTable() const;
  LuaFunction AsFunction() const;
  // The handle of a table, function or userdata (null for plain values).
  const LuaRef* Ref() const;

  // Equal kinds and values; numbers compare by value across integer and
  // float, referenced values by identity.
  friend bool operator==(const LuaValue& a, const LuaValue& b);

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, LuaTable, LuaFunction, LuaRef> v_;
};

}  // namespace engine

// The marshalling code, which defines the template members of the handles.
#include "engine/lua/LuaStack.h"
