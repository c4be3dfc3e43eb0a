#pragma once
// Moving C++ values onto and off the Lua stack.
//
// Stack<T>::Push(L, v) pushes one value; Stack<T>::Get(L, idx) reads one or
// throws ConvertError (never a Lua error: the binding turns the exception
// into a Lua error once every C++ object of the call is gone).
//
//   nil                 std::nullptr_t, an empty std::optional / pointer / function
//   boolean             bool (reads use Lua truthiness)
//   integer             every integral type and enums
//   number              float, double (integers read as numbers too)
//   string              std::string, std::string_view, const char* (views point into Lua)
//   {x=, y=, z=}        engine::Vec3 (a missing component reads as 0)
//   array table         std::vector<T>
//   string-keyed table  std::map<std::string, T>, std::unordered_map<std::string, T>
//                       (reads skip keys that are not strings)
//   function            std::function<R(A...)>: a Lua function read this way is
//                       called protected; a C++ one pushed becomes a Lua function
//   anything            LuaValue, LuaRef, LuaTable, LuaFunction
//   userdata            classes bound with LuaState::Class: T* and T& are
//                       borrowed (nil for a null pointer; a destroyed engine
//                       object reads as nullptr), T by value and
//                       std::unique_ptr<T> are owned by Lua (a unique_ptr
//                       argument takes the object back from Lua)
//
// Only engine/lua talks to the Lua C API; these templates call the small
// non-inline primitives below, so game code never includes a Lua header.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaValue.h"

struct lua_State;

namespace engine::lua_detail {

using CFunction = int (*)(lua_State*);

// Lua's type tags (checked against lua.h in LuaStack.cpp).
enum TypeTag : int {
  kTypeNone = -1,
  kTypeNil = 0,
  kTypeBoolean = 1,
  kTypeLightUserdata = 2,
  kTypeNumber = 3,
  kTypeString = 4,
  kTypeTable = 5,
  kTypeFunction = 6,
  kTypeUserdata = 7,
  kTypeThread = 8,
};

// ---- conversion failures

struct ConvertError {
  int arg = 0;        // the argument's stack index; 0 when not an argument
  bool dead = false;  // a bound engine object that was destroyed
  char text[200] = {};
};
// "<expected> expected, got <type of the value at idx>".
[[noreturn]] void ThrowExpected(lua_State* L, int idx, const char* expected);
[[noreturn]] void ThrowDead(const char* className);
[[noreturn]] void ThrowText(const char* text);
// Prefixes "<what> <key>: " (an array element, a map entry) and rethrows.
[[noreturn]] void RethrowInside(ConvertError& e, const char* what, std::int64_t index);
[[noreturn]] void RethrowInside(ConvertError& e, const char* what, std::string_view key);

// ---- stack primitives

int GetTop(lua_State* L);
void SetTop(lua_State* L, int idx);
int AbsIndex(lua_State* L, int idx);
int TypeAt(lua_State* L, int idx);
bool CheckStack(lua_State* L, int extra);
void Pop(lua_State* L, int n);
void PushNil(lua_State* L);
void PushBoolean(lua_State* L, bool b);
void PushInteger(lua_State* L, std::int64_t i);
void PushNumber(lua_State* L, double d);
void PushString(lua_State* L, const char* s, std::size_t len);
inline void PushString(lua_State* L, std::string_view s) { PushString(L, s.data(), s.size()); }
bool ToBoolean(lua_State* L, int idx);
bool ToInteger(lua_State* L, int idx, std::int64_t* out);
bool ToNumber(lua_State* L, int idx, double* out);
bool IsIntegerValue(lua_State* L, int idx);
// Strings and numbers (converted in place, as Lua does); null otherwise.
const char* ToString(lua_State* L, int idx, std::size_t* len);
void CreateTable(lua_State* L, int arrayHint, int fieldHint);
// Pops a value into t[n] / t[key], raw.
void RawSetIndex(lua_State* L, int table, std::int64_t n);
void RawSetField(lua_State* L, int table, std::string_view key);
// Pushes t[n], raw.
void RawGetIndex(lua_State* L, int table, std::int64_t n);
std::size_t RawLength(lua_State* L, int idx);
// lua_next: pops a key, pushes the next key and value; false at the end.
bool Next(lua_State* L, int table);
void PushVec3(lua_State* L, const Vec3& v);
Vec3 ToVec3(lua_State* L, int idx);  // throws ConvertError

// ---- C++ callables stored as Lua closures

// Allocates an upvalue block for a callable of `size` bytes (aligned like
// a pointer) and leaves it on the stack; construct the callable in it, then
// SetCallableDestructor (when it has one) and PushCallableClosure.
// `name` is what error messages call the function.
void* NewCallable(lua_State* L, std::size_t size);
void SetCallableDestructor(void* payload, void (*destroy)(void*));
// Pops the block into a closure of `fn`.
void PushCallableClosure(lua_State* L, CFunction fn, std::string_view name);
// The callable of the running closure.
void* CurrentCallable(lua_State* L);

template <typename F>
void PushCallable(lua_State* L, F f, CFunction trampoline, std::string_view name) {
  static_assert(alignof(F) <= alignof(void*), "Lua userdata memory is aligned like a pointer");
  void* mem = NewCallable(L, sizeof(F));
  new (mem) F(std::move(f));
  if constexpr (!std::is_trivially_destructible_v<F>) {
    SetCallableDestructor(mem, [](void* p) { static_cast<F*>(p)->~F(); });
  }
  PushCallableClosure(L, trampoline, name);
}

// ---- bound classes

// One per C++ type, shared by every state; each state keeps its own
// metatable for it, keyed by this record's address.
struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;
};

template <typename T>
ClassInfo& ClassOf() {
  static ClassInfo info;
  return info;
}

enum class ObjectState { Ok, Nil, Dead, Other };

// Pushes a userdata for p (nil when p is null or the class is not bound in
// this state; an owned object is then deleted). `identity` makes the handle
// generation-checked; `deleter` makes Lua own the object.
void PushObject(lua_State* L, const ClassInfo& cls, void* p, const Identity* identity, void (*deleter)(void*));
// The object at idx seen as `want` (a base of its class or the class itself).
void* ToObject(lua_State* L, int idx, const ClassInfo& want, ObjectState* state);
// Takes an object owned by Lua back into C++ ownership. The userdata keeps
// working for engine objects (their handle tells when C++ frees them) and
// reads as destroyed otherwise.
void* TakeObject(lua_State* L, int idx, const ClassInfo& want, bool anyDerived, ObjectState* state);
// Whether the value at idx is a destroyed bound object.
bool IsDeadObject(lua_State* L, int idx);
const char* ClassName(const ClassInfo& cls);

template <typename T>
const Identity* IdentityOf(const T* p) {
  if constexpr (std::is_base_of_v<Identity, T>)
    return p;
  else
    return nullptr;
}

template <typename T>
void PushBorrowed(lua_State* L, const T* p) {
  using U = std::remove_cv_t<T>;
  PushObject(L, ClassOf<U>(), const_cast<U*>(p), IdentityOf(p), nullptr);
}

template <typename T>
void PushOwned(lua_State* L, T* p) {
  PushObject(L, ClassOf<T>(), p, IdentityOf(p), [](void* q) { delete static_cast<T*>(q); });
}

[[noreturn]] void ThrowObjectState(lua_State* L, int idx, const ClassInfo& cls, ObjectState state);

template <typename T>
T* GetObjectPointer(lua_State* L, int idx) {
  ObjectState st;
  void* p = ToObject(L, idx, ClassOf<T>(), &st);
  if (st == ObjectState::Ok) return static_cast<T*>(p);
  if (st == ObjectState::Nil || st == ObjectState::Dead) return nullptr;
  ThrowObjectState(L, idx, ClassOf<T>(), st);
}

template <typename T>
T& GetObjectRef(lua_State* L, int idx) {
  ObjectState st;
  void* p = ToObject(L, idx, ClassOf<T>(), &st);
  if (st != ObjectState::Ok) ThrowObjectState(L, idx, ClassOf<T>(), st);
  return *static_cast<T*>(p);
}

// ---- the marshalling table

struct ValueType {
  static constexpr bool kObject = false;
};

// Anything not listed below is a bound class, marshalled by value.
template <typename T>
struct Stack {
  static_assert(std::is_class_v<T>, "this type has no Lua form");
  static constexpr bool kObject = true;
  static void Push(lua_State* L, const T& v)
    requires std::copy_constructible<T>
  {
    PushOwned(L, new T(v));
  }
  static void Push(lua_State* L, T&& v)
    requires std::move_constructible<T>
  {
    PushOwned(L, new T(std::move(v)));
  }
  static T Get(lua_State* L, int idx) { return GetObjectRef<T>(L, idx); }
};

template <typename T>
inline constexpr bool kIsObject = Stack<T>::kObject;

// Views point into Lua strings, which a value read out of Lua may outlive.
template <typename T>
inline constexpr bool kIsView = std::is_same_v<std::remove_cvref_t<T>, std::string_view> ||
                                std::is_same_v<std::remove_cvref_t<T>, const char*>;

// Pushes a C++ value: lvalues of bound classes and pointers stay borrowed,
// rvalues of bound classes move into Lua's ownership.
template <typename V>
void Push(lua_State* L, V&& v) {
  using T = std::remove_cvref_t<V>;
  if constexpr (std::is_lvalue_reference_v<V> && kIsObject<T>)
    PushBorrowed<T>(L, &v);
  else
    Stack<T>::Push(L, std::forward<V>(v));
}

// Reads an argument of declared type P: references to bound classes refer
// to the object itself, everything else is read by value.
template <typename P>
decltype(auto) GetArg(lua_State* L, int idx) {
  using T = std::remove_cvref_t<P>;
  try {
    if constexpr (std::is_reference_v<P> && kIsObject<T>)
      return GetObjectRef<T>(L, idx);
    else
      return Stack<T>::Get(L, idx);
  } catch (ConvertError& e) {
    if (e.arg == 0) e.arg = idx;
    throw;
  }
}

template <>
struct Stack<std::nullptr_t> : ValueType {
  static void Push(lua_State* L, std::nullptr_t) { PushNil(L); }
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
};

template <>
struct Stack<bool> : ValueType {
  static void Push(lua_State* L, bool b) { PushBoolean(L, b); }
  static bool Get(lua_State* L, int idx) { return ToBoolean(L, idx); }
};

template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Stack<T> : ValueType {
  static void Push(lua_State* L, T v) { PushInteger(L, static_cast<std::int64_t>(v)); }
  static T Get(lua_State* L, int idx) {
    std::int64_t v;
    if (!ToInteger(L, idx, &v)) ThrowExpected(L, idx, "integer");
    return static_cast<T>(v);
  }
};

template <typename T>
  requires std::is_enum_v<T>
struct Stack<T> : ValueType {
  static void Push(lua_State* L, T v) { PushInteger(L, static_cast<std::int64_t>(v)); }
  static T Get(lua_State* L, int idx) {
    std::int64_t v;
    if (!ToInteger(L, idx, &v)) ThrowExpected(L, idx, "integer");
    return static_cast<T>(v);
  }
};

// A double out of float's range becomes an infinity rather than undefined behaviour.
float ToFloat(double d);

template <typename T>
  requires std::is_floating_point_v<T>
struct Stack<T> : ValueType {
  static void Push(lua_State* L, T v) { PushNumber(L, static_cast<double>(v)); }
  static T Get(lua_State* L, int idx) {
    double v;
    if (!ToNumber(L, idx, &v)) ThrowExpected(L, idx, "number");
    if constexpr (std::is_same_v<T, float>)
      return ToFloat(v);
    else
      return static_cast<T>(v);
  }
};

template <>
struct Stack<std::string_view> : ValueType {
  static void Push(lua_State* L, std::string_view s) { PushString(L, s.data(), s.size()); }
  static std::string_view Get(lua_State* L, int idx) {
    std::size_t len;
    const char* s = ToString(L, idx, &len);
    if (!s) ThrowExpected(L, idx, "string");
    return {s, len};
  }
};

template <>
struct Stack<std::string> : ValueType {
  static void Push(lua_State* L, const std::string& s) { PushString(L, s.data(), s.size()); }
  static std::string Get(lua_State* L, int idx) { return std::string(Stack<std::string_view>::Get(L, idx)); }
};

template <>
struct Stack<const char*> : ValueType {
  static void Push(lua_State* L, const char* s) {
    if (s)
      PushString(L, std::string_view(s));
    else
      PushNil(L);
  }
  static const char* Get(lua_State* L, int idx) {
    if (TypeAt(L, idx) <= kTypeNil) return nullptr;
    return Stack<std::string_view>::Get(L, idx).data();
  }
};

template <std::size_t N>
struct Stack<char[N]> : ValueType {
  static void Push(lua_State* L, const char (&s)[N]) { PushString(L, std::string_view(s)); }
};

template <>
struct Stack<Vec3> : ValueType {
  static void Push(lua_State* L, const Vec3& v) { PushVec3(L, v); }
  static Vec3 Get(lua_State* L, int idx) { return ToVec3(L, idx); }
};

template <typename T>
struct Stack<std::optional<T>> : ValueType {
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v)
      Stack<T>::Push(L, *v);
    else
      PushNil(L);
  }
  static void Push(lua_State* L, std::optional<T>&& v) {
    if (v)
      Stack<T>::Push(L, std::move(*v));
    else
      PushNil(L);
  }
  static std::optional<T> Get(lua_State* L, int idx) {
    if (TypeAt(L, idx) <= kTypeNil) return std::nullopt;
    return Stack<T>::Get(L, idx);
  }
};

template <typename T>
struct Stack<std::vector<T>> : ValueType {
  static void Push(lua_State* L, const std::vector<T>& v) {
    CheckStack(L, 3);
    CreateTable(L, static_cast<int>(v.size()), 0);
    std::int64_t i = 0;
    for (const T& e : v) {
      Stack<T>::Push(L, e);  // bound objects by copy: the vector may be a temporary
      RawSetIndex(L, -2, ++i);
    }
  }
  static std::vector<T> Get(lua_State* L, int idx) {
    if (TypeAt(L, idx) != kTypeTable) ThrowExpected(L, idx, "array");
    CheckStack(L, 3);
    const int t = AbsIndex(L, idx);
    const auto n = static_cast<std::int64_t>(RawLength(L, t));
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 1; i <= n; ++i) {
      RawGetIndex(L, t, i);
      try {
        out.push_back(Stack<T>::Get(L, -1));
      } catch (ConvertError& e) {
        RethrowInside(e, "element", i);
      }
      Pop(L, 1);
    }
    return out;
  }
};

template <typename MapT>
struct StringMapStack : ValueType {
  using V = typename MapT::mapped_type;
  static void Push(lua_State* L, const MapT& m) {
    CheckStack(L, 3);
    CreateTable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      Stack<V>::Push(L, v);
      RawSetField(L, -2, k);
    }
  }
  static MapT Get(lua_State* L, int idx) {
    if (TypeAt(L, idx) != kTypeTable) ThrowExpected(L, idx, "table");
    CheckStack(L, 4);
    const int t = AbsIndex(L, idx);
    MapT out;
    PushNil(L);
    while (Next(L, t)) {
      if (TypeAt(L, -2) == kTypeString) {
        std::size_t len;
        const char* k = ToString(L, -2, &len);
        try {
          out.insert_or_assign(std::string(k, len), Stack<V>::Get(L, -1));
        } catch (ConvertError& e) {
          RethrowInside(e, "field", std::string_view(k, len));
        }
      }
      Pop(L, 1);
    }
    return out;
  }
};

template <typename T>
struct Stack<std::map<std::string, T>> : StringMapStack<std::map<std::string, T>> {};
template <typename T>
struct Stack<std::unordered_map<std::string, T>> : StringMapStack<std::unordered_map<std::string, T>> {};

template <typename T>
  requires std::is_class_v<std::remove_cv_t<T>>
struct Stack<T*> : ValueType {
  static void Push(lua_State* L, T* p) {
    if (p)
      PushBorrowed(L, p);
    else
      PushNil(L);
  }
  static T* Get(lua_State* L, int idx) { return GetObjectPointer<std::remove_cv_t<T>>(L, idx); }
};

template <typename T>
struct Stack<std::unique_ptr<T>> : ValueType {
  static void Push(lua_State* L, std::unique_ptr<T>&& p) {
    if (p)
      PushOwned(L, p.release());
    else
      PushNil(L);
  }
  static std::unique_ptr<T> Get(lua_State* L, int idx) {
    ObjectState st;
    void* p = TakeObject(L, idx, ClassOf<T>(), std::has_virtual_destructor_v<T>, &st);
    if (st == ObjectState::Nil) return nullptr;
    if (st != ObjectState::Ok) ThrowObjectState(L, idx, ClassOf<T>(), st);
    return std::unique_ptr<T>(static_cast<T*>(p));
  }
};

template <>
struct Stack<LuaRef> : ValueType {
  static void Push(lua_State* L, const LuaRef& r) { r.Push(L); }
  static LuaRef Get(lua_State* L, int idx) { return LuaRef::FromStack(L, idx); }
};

template <>
struct Stack<LuaTable> : ValueType {
  static void Push(lua_State* L, const LuaTable& r) { r.Push(L); }
  static LuaTable Get(lua_State* L, int idx) {
    const int t = TypeAt(L, idx);
    if (t != kTypeTable && t > kTypeNil) ThrowExpected(L, idx, "table");
    return LuaTable(LuaRef::FromStack(L, idx));
  }
};

template <>
struct Stack<LuaFunction> : ValueType {
  static void Push(lua_State* L, const LuaFunction& r) { r.Push(L); }
  static LuaFunction Get(lua_State* L, int idx) {
    const int t = TypeAt(L, idx);
    if (t != kTypeFunction && t > kTypeNil) ThrowExpected(L, idx, "function");
    return LuaFunction(LuaRef::FromStack(L, idx));
  }
};

template <>
struct Stack<LuaValue> : ValueType {
  static void Push(lua_State* L, const LuaValue& v);
  static LuaValue Get(lua_State* L, int idx);
};

// Declared here, defined with the binding (it needs the trampolines).
template <typename F>
void PushFunction(lua_State* L, F f, std::string_view name);

template <typename R, typename... A>
struct Stack<std::function<R(A...)>> : ValueType {
  static void Push(lua_State* L, const std::function<R(A...)>& f) {
    if (f)
      PushFunction(L, f, "callback");
    else
      PushNil(L);
  }
  static std::function<R(A...)> Get(lua_State* L, int idx) {
    LuaFunction fn = Stack<LuaFunction>::Get(L, idx);
    if (!fn.Valid()) return {};
    return [fn = std::move(fn)](A... args) -> R {
      if constexpr (std::is_void_v<R>) {
        fn.template Call<void>(std::forward<A>(args)...);
      } else {
        auto r = fn.template Call<R>(std::forward<A>(args)...);
        return r ? std::move(*r) : R{};
      }
    };
  }
};

// ---- protected calls from C++ into Lua

// Prepares a protected call: pushes the message handler, the resolving
// caller and its root (nil: the globals) and path. Returns the handler's
// index, or 0 when the state is closed or out of stack (logged).
int BeginPathCall(lua_State* L, const LuaRef* root, std::string_view path, int extraSlots);
// Same for a function handle: pushes the handler and the function.
int BeginRefCall(lua_State* L, const LuaRef& fn, int extraSlots);
// Same for reading (GetPath) and writing (SetPath) a dotted path.
int BeginPathGet(lua_State* L, const LuaRef* root, std::string_view path);
int BeginPathSet(lua_State* L, const LuaRef* root, std::string_view path);
// Runs the prepared call with nargs arguments. Returns the number of
// results (they start at base + 1), or -1 after logging the error (the
// stack is then back as it was before Begin...).
int FinishCall(lua_State* L, int base, int nargs, int nresults, std::string_view what);
// Keeps a failed call's message as its state's LastError().
void NoteError(lua_State* L, std::string_view message);
// Around the protected call of FinishCall: the outermost call into a state
// starts its instruction count afresh (LuaState::SetInstructionBudget).
void EnterCall(lua_State* L);
void LeaveCall(lua_State* L);
// Where the error being handled was raised (the message handler finds it);
// kept as the state's LastErrorPlace() by the NoteError that follows.
void NotePlace(lua_State* L, std::string_view source, int line);
// Logs a value read from Lua that did not convert.
void LogConvertError(std::string_view what, const ConvertError& e);
std::optional<std::vector<LuaValue>> TakeAllResults(lua_State* L, int base, int nres);
lua_State* StateOf(const LuaRef& r);

// The first result as R; the stack goes back to before the call.
template <typename R>
LuaResult<R> TakeResult(lua_State* L, int base, int nres, std::string_view what) {
  if constexpr (std::is_void_v<R>) {
    if (nres < 0) return false;
    SetTop(L, base - 1);
    return true;
  } else {
    static_assert(!kIsView<R>, "a view would outlive the value it points into; read a std::string");
    if (nres < 0) return std::nullopt;
    try {
      std::optional<R> out(Stack<std::remove_cvref_t<R>>::Get(L, base + 1));
      SetTop(L, base - 1);
      return out;
    } catch (ConvertError& e) {
      LogConvertError(what, e);
      SetTop(L, base - 1);
      return std::nullopt;
    }
  }
}

// A read value: empty for nil, logged when it does not convert.
template <typename T>
std::optional<T> TakeValue(lua_State* L, int base, int nres, std::string_view what) {
  if (nres < 0) return std::nullopt;
  if (TypeAt(L, base + 1) <= kTypeNil) {
    SetTop(L, base - 1);
    return std::nullopt;
  }
  return TakeResult<T>(L, base, nres, what);
}

template <typename R, typename... Args>
LuaResult<R> CallPath(lua_State* L, const LuaRef* root, std::string_view path, Args&&... args) {
  const int base = BeginPathCall(L, root, path, static_cast<int>(sizeof...(Args)));
  if (base == 0) return LuaResult<R>{};
  (Push(L, std::forward<Args>(args)), ...);
  const int n = FinishCall(L, base, static_cast<int>(sizeof...(Args)) + 2, std::is_void_v<R> ? 0 : 1, path);
  return TakeResult<R>(L, base, n, path);
}

template <typename... Args>
std::optional<std::vector<LuaValue>> CallPathAll(lua_State* L, const LuaRef* root, std::string_view path,
                                                 Args&&... args) {
  const int base = BeginPathCall(L, root, path, static_cast<int>(sizeof...(Args)));
  if (base == 0) return std::nullopt;
  (Push(L, std::forward<Args>(args)), ...);
  const int n = FinishCall(L, base, static_cast<int>(sizeof...(Args)) + 2, -1, path);
  return TakeAllResults(L, base, n);
}

// Spreads an argument list decided at run time.
std::optional<std::vector<LuaValue>> CallPathArgs(lua_State* L, const LuaRef* root, std::string_view path,
                                                  const std::vector<LuaValue>& args);
std::optional<std::vector<LuaValue>> CallRefArgs(const LuaRef& fn, const std::vector<LuaValue>& args);

template <typename T>
std::optional<T> GetPath(lua_State* L, const LuaRef* root, std::string_view path) {
  const int base = BeginPathGet(L, root, path);
  if (base == 0) return std::nullopt;
  const int n = FinishCall(L, base, 2, 1, path);
  return TakeValue<T>(L, base, n, path);
}

template <typename T>
bool SetPath(lua_State* L, const LuaRef* root, std::string_view path, T&& value) {
  const int base = BeginPathSet(L, root, path);
  if (base == 0) return false;
  Push(L, std::forward<T>(value));
  const int n = FinishCall(L, base, 3, 0, path);
  return TakeResult<void>(L, base, n, path);
}

}  // namespace engine::lua_detail

namespace engine {

template <typename R, typename... Args>
LuaResult<R> LuaFunction::Call(Args&&... args) const {
  lua_State* L = lua_detail::StateOf(*this);
  const int base = lua_detail::BeginRefCall(L, *this, static_cast<int>(sizeof...(Args)));
  if (base == 0) return LuaResult<R>{};
  (lua_detail::Push(L, std::forward<Args>(args)), ...);
  const int n = lua_detail::FinishCall(L, base, static_cast<int>(sizeof...(Args)), std::is_void_v<R> ? 0 : 1,
                                       "function");
  return lua_detail::TakeResult<R>(L, base, n, "function");
}

template <typename... Args>
std::optional<std::vector<LuaValue>> LuaFunction::CallAll(Args&&... args) const {
  lua_State* L = lua_detail::StateOf(*this);
  const int base = lua_detail::BeginRefCall(L, *this, static_cast<int>(sizeof...(Args)));
  if (base == 0) return std::nullopt;
  (lua_detail::Push(L, std::forward<Args>(args)), ...);
  const int n = lua_detail::FinishCall(L, base, static_cast<int>(sizeof...(Args)), -1, "function");
  return lua_detail::TakeAllResults(L, base, n);
}

template <typename T>
std::optional<T> LuaTable::Get(std::string_view path) const {
  return lua_detail::GetPath<T>(lua_detail::StateOf(*this), this, path);
}

template <typename T>
std::optional<T> LuaTable::Get(std::int64_t index) const {
  static_assert(!lua_detail::kIsView<T>, "a view would outlive the value it points into; read a std::string");
  lua_State* L = lua_detail::StateOf(*this);
  if (!L) return std::nullopt;
  lua_detail::CheckStack(L, 2);
  const int top = lua_detail::GetTop(L);
  Push(L);
  lua_detail::RawGetIndex(L, -1, index);
  std::optional<T> out;
  if (lua_detail::TypeAt(L, -1) > lua_detail::kTypeNil) {
    try {
      out.emplace(lua_detail::Stack<std::remove_cvref_t<T>>::Get(L, -1));
    } catch (lua_detail::ConvertError& e) {
      lua_detail::LogConvertError("table element", e);
    }
  }
  lua_detail::SetTop(L, top);
  return out;
}

template <typename T>
bool LuaTable::Set(std::string_view path, T&& value) const {
  return lua_detail::SetPath(lua_detail::StateOf(*this), this, path, std::forward<T>(value));
}

template <typename T>
bool LuaTable::Set(std::int64_t index, T&& value) const {
  lua_State* L = lua_detail::StateOf(*this);
  if (!L) return false;
  lua_detail::CheckStack(L, 3);
  Push(L);
  lua_detail::Push(L, std::forward<T>(value));
  lua_detail::RawSetIndex(L, -2, index);
  lua_detail::Pop(L, 1);
  return true;
}

template <typename T>
std::optional<T> LuaTable::As() const {
  static_assert(!lua_detail::kIsView<T>, "a view would outlive the value it points into; read a std::string");
  lua_State* L = lua_detail::StateOf(*this);
  if (!L) return std::nullopt;
  lua_detail::CheckStack(L, 1);
  const int top = lua_detail::GetTop(L);
  Push(L);
  try {
    std::optional<T> out(lua_detail::Stack<std::remove_cvref_t<T>>::Get(L, -1));
    lua_detail::SetTop(L, top);
    return out;
  } catch (lua_detail::ConvertError& e) {
    lua_detail::LogConvertError("table", e);
    lua_detail::SetTop(L, top);
    return std::nullopt;
  }
}

template <typename R, typename... Args>
LuaResult<R> LuaTable::Call(std::string_view path, Args&&... args) const {
  return lua_detail::CallPath<R>(lua_detail::StateOf(*this), this, path, std::forward<Args>(args)...);
}

template <typename... Args>
std::optional<std::vector<LuaValue>> LuaTable::CallAll(std::string_view path, Args&&... args) const {
  return lua_detail::CallPathAll(lua_detail::StateOf(*this), this, path, std::forward<Args>(args)...);
}

}  // namespace engine

// The binding defines PushFunction, which std::function arguments need.
#include "engine/lua/LuaBind.h"
