#pragma once
// A class known at run time: its full name and how to make one through its
// parameterless constructor. Module requests and type lookups by name use it
// where a reflective runtime would hand out its own type objects.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace avg {

class GameModule;

class Type {
 public:
  template <typename T>
  static const Type& Of();
  // A type by full name ("avg::SDKManager"); null when no code has used it yet.
  static const Type* Find(std::string_view fullName);

  // Namespace-qualified ("avg::GameSystemManager").
  const std::string& FullName() const { return fullName_; }
  // Without namespace ("GameSystemManager").
  std::string Name() const;
  std::type_index Index() const { return index_; }

  // A new instance as a module; null when the class is not a module (an
  // instance is still made and dropped, as the constructor may matter).
  std::unique_ptr<GameModule> CreateModule() const { return createModule_ ? createModule_() : nullptr; }

  bool operator==(const Type& other) const { return index_ == other.index_; }

  // Demangled C++ name of a type_info, and the same without its namespace.
  static std::string Demangle(const std::type_info& info);
  static std::string ShortName(const std::type_info& info);

 private:
  using ModuleFactory = std::unique_ptr<GameModule> (*)();
  Type(const std::type_info& info, ModuleFactory factory);
  static const Type& Intern(const std::type_info& info, ModuleFactory factory);

  std::type_index index_;
  std::string fullName_;
  ModuleFactory createModule_;
};

}  // namespace avg

#include "src/core/GameModule.h"

namespace avg {

template <typename T>
const Type& Type::Of() {
  static const Type& type = Intern(typeid(T), []() -> std::unique_ptr<GameModule> {
    if constexpr (std::is_base_of_v<GameModule, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      return std::make_unique<T>();
    } else {
      if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) { [[maybe_unused]] T made{}; }
      return nullptr;
    }
  });
  return type;
}

}  // namespace avg
