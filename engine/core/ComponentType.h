#pragma once
// Per-class descriptors of components: how to make one, how to copy one, and
// the registry of classes constructible by their class-name text. Both
// describe the program's classes, so they outlive every runtime.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;

struct ComponentType {
  std::string name;  // the registered class name, or the compiler's name until registered
  std::unique_ptr<Component> (*create)() = nullptr;                 // null: not default-constructible
  std::unique_ptr<Component> (*clone)(const Component&) = nullptr;  // null: not copyable
};

namespace detail {
std::string Demangle(const char* mangled);
// The descriptor for a class known only at run time (shared with TypeOf<T>).
ComponentType& TypeByTypeid(const std::type_info& info);
}

// Lets the descriptors stamp the components they make.
struct ComponentTypeAccess {
  static void SetType(Component& c, const ComponentType* t);
};

template <typename T>
ComponentType& TypeOf() {
  static ComponentType& type = [] () -> ComponentType& {
    ComponentType& t = detail::TypeByTypeid(typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      t.create = []() -> std::unique_ptr<Component> {
        auto c = std::make_unique<T>();
        ComponentTypeAccess::SetType(*c, &TypeOf<T>());
        return c;
      };
    }
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
      t.clone = [](const Component& c) -> std::unique_ptr<Component> {
        auto copy = std::make_unique<T>(static_cast<const T&>(c));
        ComponentTypeAccess::SetType(*copy, &TypeOf<T>());
        return copy;
      };
    }
    return t;
  }();
  return type;
}

// Component classes constructible by name (templates and scripts name them).
class ComponentRegistry {
 public:
  template <typename T>
  static void Register(std::string_view name) {
    ComponentType& t = TypeOf<T>();
    t.name = std::string(name);
    Map()[t.name] = &t;
  }
  static const ComponentType* Find(std::string_view name);
  static std::unique_ptr<Component> Create(std::string_view name);

 private:
  static std::unordered_map<std::string, ComponentType*>& Map();
};

}  // namespace engine
