#pragma once
// Declarative binding of a C++ class, one line per member:
//
//   lua.Class<Foo>("Foo")
//       .Ctor<int>()
//       .Method("Bar", &Foo::Bar)
//       .Property("Size", &Foo::GetSize, &Foo::SetSize)
//       .Field("count", &Foo::count);
//
// Lua sees a class table (Foo.New(1) or Foo(1) constructs, owned by Lua and
// freed by the collector) and userdata whose members are looked up through
// the class and then its bound base classes.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/lua/LuaBind.h"

namespace engine::lua_detail {

enum class MemberKind { Method, Getter, Setter, Ctor };

// Creates the class table at `path` and the state's metatable for `info`
// (or finds them when the class is bound already). False when it failed (logged).
bool DefineClass(lua_State* L, ClassInfo& info, std::string_view path);
// Pops the function on top of the stack into the class's member tables.
void StoreMember(lua_State* L, const ClassInfo& info, MemberKind kind, std::string_view name, int arity);
// Makes members of `base` visible through `info`.
void LinkBase(lua_State* L, const ClassInfo& info, const ClassInfo& base);
// "Class" + separator + member, for error messages.
std::string MemberName(const ClassInfo& info, std::string_view separator, std::string_view member = {});

}  // namespace engine::lua_detail

namespace engine {

template <typename T>
class LuaClass {
 public:
  LuaClass(lua_State* L, std::string_view path) : L_(L) {
    static_assert(std::is_class_v<T>);
    if (!lua_detail::DefineClass(L_, lua_detail::ClassOf<T>(), path)) L_ = nullptr;
  }

  // A constructor taking these argument types. Several constructors are
  // told apart by their number of arguments.
  template <typename... A>
  LuaClass& Ctor() {
    if (!L_) return *this;
    lua_detail::PushFunction(
        L_, [](A... args) { return std::make_unique<T>(std::forward<A>(args)...); },
        lua_detail::MemberName(lua_detail::ClassOf<T>(), ".New"));
    lua_detail::StoreMember(L_, lua_detail::ClassOf<T>(), lua_detail::MemberKind::Ctor, {},
                            static_cast<int>(sizeof...(A)));
    return *this;
  }

  // Names the bound base class whose members this class inherits; bind the
  // base first.
  template <typename B>
  LuaClass& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    if (!L_) return *this;
    lua_detail::ClassInfo& info = lua_detail::ClassOf<T>();
    info.base = &lua_detail::ClassOf<B>();
    info.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    lua_detail::LinkBase(L_, info, lua_detail::ClassOf<B>());
    return *this;
  }

  // A member function, or any callable whose first parameter is the object
  // (T&, const T& or T*).
  template <typename F>
  LuaClass& Method(std::string_view name, F f) {
    return Add(lua_detail::MemberKind::Method, name, std::move(f));
  }

  // A read-only property: obj.Name calls the getter.
  template <typename G>
  LuaClass& Property(std::string_view name, G getter) {
    return Add(lua_detail::MemberKind::Getter, name, std::move(getter));
  }

  // A property: obj.Size reads through the getter, obj.Size = v calls the setter.
  template <typename G, typename S>
  LuaClass& Property(std::string_view name, G getter, S setter) {
    Add(lua_detail::MemberKind::Getter, name, std::move(getter));
    return Add(lua_detail::MemberKind::Setter, name, std::move(setter));
  }

  // A data member, read by copy; writable unless it is const.
  template <typename M, typename C>
  LuaClass& Field(std::string_view name, M C::*member) {
    static_assert(!std::is_function_v<M>, "bind member functions with Method");
    static_assert(std::is_base_of_v<C, T>);
    Add(lua_detail::MemberKind::Getter, name,
        [member](const T& self) -> std::remove_cv_t<M> { return self.*member; });
    if constexpr (!std::is_const_v<M>)
      Add(lua_detail::MemberKind::Setter, name, [member](T& self, M value) { self.*member = std::move(value); });
    return *this;
  }

 private:
  template <typename F>
  LuaClass& Add(lua_detail::MemberKind kind, std::string_view name, F f) {
    if (!L_) return *this;
    if constexpr (lua_detail::Sig<F>::kMember) {
      static_assert(std::is_base_of_v<typename lua_detail::Sig<F>::Class, T>, "a member of another class");
      lua_detail::PushFunctionAs<F, T>(L_, std::move(f), lua_detail::MemberName(lua_detail::ClassOf<T>(), ":", name));
    } else {
      lua_detail::PushFunction(L_, std::move(f), lua_detail::MemberName(lua_detail::ClassOf<T>(), ":", name));
    }
    lua_detail::StoreMember(L_, lua_detail::ClassOf<T>(), kind, name, 0);
    return *this;
  }

  lua_State* L_;
};

}  // namespace engine
