#pragma once
// The module registry: one instance per module class, kept in one list of
// descending priority (a new module goes before the first module of lower
// priority, so equal priorities keep their creation order). Main thread only.
//
// The list is the main scene's: the frame component disposes it when its
// object goes, and the scene's state component (src/frame MainSceneState)
// empties it once more when the scene ends, so the next main scene starts
// with no module.
#include <cstdint>
#include <list>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "src/core/GameModule.h"
#include "src/core/Type.h"

namespace avg {

class GameFrameEntry {
 public:
  // The module of class T, created on first request.
  template <typename T>
  static T* GetModule() {
    return static_cast<T*>(GetModule(&Type::Of<T>()));
  }
  // Null for no type; else the module of exactly that class, created when missing.
  // Throws for no type reaching creation and for a class that is not a module.
  static GameModule* GetModule(const Type* moduleType);
  // The first running module that is a T, or null; never creates one.
  // Asked several times a line while the list stays the same for a whole
  // play, so the answer is kept until the list changes.
  template <typename T>
  static T* FindModule() {
    static std::uint64_t answeredAt = 0;
    static T* answer = nullptr;
    const std::uint64_t now = ListVersion();
    if (answeredAt == now) return answer;
    answer = nullptr;
    for (const auto& module : s_modules())
      if ((answer = dynamic_cast<T*>(module.get()))) break;
    answeredAt = now;
    return answer;
  }
  // Changes (never repeats, never 0) whenever a module joins or leaves the
  // list, so an answer about the list can be kept until it does.
  static std::uint64_t ListVersion() { return s_version(); }
  // Disposes the module of exactly that class and takes it off the list.
  static void RemoveModule(const Type* moduleType);

  // Each module's Update in list order; a module created during the walk is
  // updated in the same frame only when it lands after the current one.
  static void Update(float delayTime, float realDelayTime);
  // OnDispose on every module in list order, then the list is emptied.
  static void OnDispose();
  static void OverMemory();
  // OnApplicationQuit on every module in list order.
  static void OnApplicationQuit();

  // Whether `module` is still in the list as a module of exactly `type`.
  static bool Has(const GameModule* module, const std::type_info& type);

  // The list as it stands (first = highest priority).
  static const std::list<std::unique_ptr<GameModule>>& Modules() { return s_modules(); }

 private:
  static GameModule* CreateModule(const Type* moduleType);
  static std::list<std::unique_ptr<GameModule>>& s_modules();
  static std::uint64_t& s_version();
};

// A module held by someone other than the module frame: it reads null once
// the frame has disposed the module, instead of dangling.
template <typename T>
class ModuleRef {
 public:
  ModuleRef() = default;
  // Needs T complete; Get does not, so holders may declare T forward.
  ModuleRef(T* module) : module_(module), base_(module), type_(&typeid(T)) {}
  // T may be an interface the module implements; the module's own class is
  // what is looked up.
  template <typename M>
    requires(!std::is_same_v<M, T> && std::is_base_of_v<T, M> && std::is_base_of_v<GameModule, M>)
  ModuleRef(M* module) : module_(module), base_(module), type_(&typeid(M)) {}
  // The list is walked again only once it has changed since the module was
  // last found in it.
  T* Get() const {
    if (!module_) return nullptr;
    const std::uint64_t version = GameFrameEntry::ListVersion();
    if (foundAt_ == version) return module_;
    if (!GameFrameEntry::Has(base_, *type_)) return nullptr;
    foundAt_ = version;
    return module_;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* module_ = nullptr;
  const GameModule* base_ = nullptr;
  const std::type_info* type_ = nullptr;
  mutable std::uint64_t foundAt_ = 0;
};

}  // namespace avg
