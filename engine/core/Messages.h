#pragma once
// Messages by method name: a component class registers named handlers, and
// GameObject::SendMessage calls those its components answer to. The table
// says what the program's classes answer to, so it outlives every runtime.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

class Messages {
 public:
  using Handler = std::function<bool(Component&, const std::any&)>;  // false: not this class

  template <typename T>
  static void Register(std::string_view method, void (T::*fn)()) {
    Add(method, [fn](Component& c, const std::any&) {
      auto* t = dynamic_cast<T*>(&c);
      if (!t) return false;
      (t->*fn)();
      return true;
    });
  }
  template <typename T, typename A>
  static void Register(std::string_view method, void (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    Add(method, [fn, name = std::string(method)](Component& c, const std::any& arg) {
      auto* t = dynamic_cast<T*>(&c);
      if (!t) return false;
      if (const Arg* a = std::any_cast<Arg>(&arg)) {
        (t->*fn)(*a);
      } else {
        Log::Error("SendMessage " + name + ": argument of the wrong type");
      }
      return true;
    });
  }
  static const std::vector<Handler>* Find(std::string_view method);

 private:
  static void Add(std::string_view method, Handler h);
};

}  // namespace engine
