/*
 * Hands out one Type object per demangled class name and turns type_info into readable names.
 * Intern looks a name up in a shared registry and creates the entry on a miss; Find only looks, so
 * it sees just what Intern has stored. Entries are not removed, which keeps the returned
 * references valid until the registry is destroyed at exit. ShortName has a cache of its own,
 * keyed by type_index.
 */
#include "src/core/Type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace avg {
namespace {

std::map<std::string, std::unique_ptr<Type>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Type>, std::less<>> registry;
  return registry;
}

}  // namespace

std::string Type::Demangle(const std::type_info& info) {
  int status = 0;
  char* text = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : info.name();
  // The demangler allocates its result with malloc, so it must be freed here; free accepts the
  // null of a failed call.
  std::free(text);
  return out;
}

Type::Type(const std::type_info& info, ModuleFactory factory)
    : index_(info), fullName_(Demangle(info)), createModule_(factory) {}

const Type& Type::Intern(const std::type_info& info, ModuleFactory factory) {
  auto& registry = Registry();
  std::string name = Demangle(info);
  auto it = registry.find(name);
  // A name already present keeps its first factory. The constructor is private, so make_unique
  // could not call it.
  if (it == registry.end()) it = registry.emplace(name, std::unique_ptr<Type>(new Type(info, factory))).first;
  return *it->second;
}

const Type* Type::Find(std::string_view fullName) {
  auto& registry = Registry();
  auto it = registry.find(fullName);
  return it == registry.end() ? nullptr : it->second.get();
}

namespace {

// Cut at the last "::" outside template arguments.
std::string WithoutNamespace(const std::string& name) {
  // "avg::Box<avg::Item>" gives "Box<avg::Item>": the first "::" sets cut to 5, the second lies at
  // depth 1 and is passed over.
  int depth = 0;
  std::size_t cut = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    char c = name[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && name[i + 1] == ':') cut = i + 2;
  }
  return name.substr(cut);
}

}  // namespace

std::string Type::Name() const { return WithoutNamespace(fullName_); }

std::string Type::ShortName(const std::type_info& info) {
  // Asked for every batch member's end and every form lookup, so each
  // type is demangled once.
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::string> names;
  std::lock_guard lock(mutex);
  auto it = names.find(std::type_index(info));
  if (it == names.end()) it = names.emplace(std::type_index(info), WithoutNamespace(Demangle(info))).first;
  return it->second;
}

}  // namespace avg
