#pragma once
// C++ callables as Lua functions.
//
// A bound callable lives in the closure's upvalue block; its trampoline reads
// the arguments straight off the stack, calls it and pushes the result, with
// no allocation of its own on the way. Everything that can fail on the C++
// side (a bad argument, a destroyed object, a thrown exception) is caught
// inside the trampoline; the Lua error is raised only after the C++ frame
// is unwound, so no destructor is ever skipped by Lua's longjmp.
#include <cstddef>
#include <cstring>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/LuaStack.h"

namespace engine::lua_detail {

// ---- signatures

template <typename R, typename... A>
struct SigOf {
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr std::size_t kArity = sizeof...(A);
};

// Functors and lambdas: the signature of their call operator.
template <typename M>
struct CallOperator;
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...)> : SigOf<R, A...> {};
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...) const> : SigOf<R, A...> {};
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...) noexcept> : SigOf<R, A...> {};
template <typename R, typename C, typename... A>
struct CallOperator<R (C::*)(A...) const noexcept> : SigOf<R, A...> {};

template <typename F>
struct Sig : CallOperator<decltype(&F::operator())> {
  static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct Sig<R (*)(A...)> : SigOf<R, A...> {
  static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct Sig<R (*)(A...) noexcept> : SigOf<R, A...> {
  static constexpr bool kMember = false;
};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...)> : SigOf<R, A...> {
  static constexpr bool kMember = true;
  using Class = C;
};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...) const> : SigOf<R, A...> {
  static constexpr bool kMember = true;
  using Class = C;
};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...) noexcept> : SigOf<R, A...> {
  static constexpr bool kMember = true;
  using Class = C;
};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...) const noexcept> : SigOf<R, A...> {
  static constexpr bool kMember = true;
  using Class = C;
};

// ---- the guard around every call from Lua into C++

enum FaultKind : int { kFaultNone = 0, kFaultArgument, kFaultDead, kFaultException };

struct Fault {
  int kind;
  int arg;
  char text[256];
};

// Raises the Lua error a fault stands for (longjmp; never returns).
[[noreturn]] void RaiseFault(lua_State* L, const Fault& fault);
// Raises the value on top of the stack as the error.
[[noreturn]] void RaiseTop(lua_State* L);
void CopyText(char* dst, std::size_t size, const char* src);

// Returned by a guarded body that left an error value on top of the stack.
inline constexpr int kRaiseTop = -1;

template <typename Body>
int Protect(lua_State* L, Body body) {
  Fault fault;
  fault.kind = kFaultNone;
  int n = 0;
  try {
    n = body(L);
  } catch (const ConvertError& e) {
    fault.kind = e.dead ? kFaultDead : kFaultArgument;
    fault.arg = e.arg;
    CopyText(fault.text, sizeof fault.text, e.text);
  } catch (const std::exception& e) {
    fault.kind = kFaultException;
    CopyText(fault.text, sizeof fault.text, e.what());
  } catch (...) {
    fault.kind = kFaultException;
    CopyText(fault.text, sizeof fault.text, "unknown exception");
  }
  // Only trivially destructible locals remain: Lua may longjmp from here.
  if (fault.kind != kFaultNone) RaiseFault(L, fault);
  if (n == kRaiseTop) RaiseTop(L);
  return n;
}

// ---- invoking with arguments read from the stack

template <typename R, typename F, typename... A, std::size_t... I>
int InvokeFree(lua_State* L, F& f, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(GetArg<A>(L, static_cast<int>(I) + 1)...);
    return 0;
  } else {
    Push<R>(L, f(GetArg<A>(L, static_cast<int>(I) + 1)...));
    return 1;
  }
}

template <typename R, typename Self, typename M, typename... A, std::size_t... I>
int InvokeMember(lua_State* L, M member, std::index_sequence<I...>) {
  Self& self = GetObjectRef<Self>(L, 1);
  if constexpr (std::is_void_v<R>) {
    (self.*member)(GetArg<A>(L, static_cast<int>(I) + 2)...);
    return 0;
  } else {
    Push<R>(L, (self.*member)(GetArg<A>(L, static_cast<int>(I) + 2)...));
    return 1;
  }
}

template <typename Self, typename F, typename R, typename... A>
int Invoke(lua_State* L, F& f, std::tuple<A...>*) {
  if constexpr (Sig<F>::kMember) {
    try {
      return InvokeMember<R, Self, F, A...>(L, f, std::index_sequence_for<A...>{});
    } catch (ConvertError& e) {
      if (e.arg == 0) e.arg = 1;  // the object itself
      throw;
    }
  } else {
    return InvokeFree<R, F, A...>(L, f, std::index_sequence_for<A...>{});
  }
}

// The C function behind every bound callable of type F. Self is the class
// whose userdata a member function is called on.
template <typename F, typename Self>
int Trampoline(lua_State* L) {
  return Protect(L, [](lua_State* S) -> int {
    F& f = *static_cast<F*>(CurrentCallable(S));
    using Sg = Sig<F>;
    return Invoke<Self, F, typename Sg::Result>(S, f, static_cast<typename Sg::Args*>(nullptr));
  });
}

template <typename F, bool Member = Sig<F>::kMember>
struct DeclaringClass {
  using Type = void;
};
template <typename F>
struct DeclaringClass<F, true> {
  using Type = typename Sig<F>::Class;
};

// Pushes a C++ callable as a Lua function. Member functions are called on
// the object passed first (obj:Method(...)), seen as Self.
template <typename F, typename Self>
void PushFunctionAs(lua_State* L, F f, std::string_view name) {
  PushCallable(L, std::move(f), &Trampoline<F, Self>, name);
}

template <typename F>
void PushFunction(lua_State* L, F f, std::string_view name) {
  PushFunctionAs<F, typename DeclaringClass<F>::Type>(L, std::move(f), name);
}

}  // namespace engine::lua_detail
