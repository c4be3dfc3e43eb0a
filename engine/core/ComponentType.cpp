/*
 * Keeps one descriptor per C++ class, keyed by type_index, and a second table that finds
 * descriptors by registered name. TypeOf fills in the create and clone functions of the shared
 * descriptor, and Create looks a class up by name and runs its create function.
 */
#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

namespace detail {
std::string Demangle(const char* mangled) {
  int status = 0;
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // If demangling fails, the mangled name is used as it is.
  std::string out = (status == 0 && text) ? text : mangled;
  std::free(text);
  return out;
}
ComponentType& TypeByTypeid(const std::type_info& info) {
  static std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> types;
  // The descriptor sits on the heap, so references handed out stay valid when the table grows.
  auto& slot = types[std::type_index(info)];
  if (!slot) {
    slot = std::make_unique<ComponentType>();
    slot->name = Demangle(info.name());
  }
  return *slot;
}
}  // namespace detail

void ComponentTypeAccess::SetType(Component& c, const ComponentType* t) { c.type_ = t; }

std::unordered_map<std::string, ComponentType*>& ComponentRegistry::Map() {
  static std::unordered_map<std::string, ComponentType*> map;
  return map;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& m = Map();
  auto it = m.find(std::string(name));
  return it == m.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  const ComponentType* t = Find(name);
  if (!t || !t->create) return nullptr;
  return t->create();
}

}  // namespace engine
