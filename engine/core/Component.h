#pragma once
// Base of everything attached to a scene object. The hooks run on the main
// thread in this order: Awake (when added to an active object, or when the
// object first becomes active), OnEnable, Start (before the first frame the
// component takes part in), then Update / LateUpdate each frame while active
// and enabled, OnDisable, OnDestroy. Every hook call is guarded: an exception
// is logged and ends only that call.
#include <any>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Runtime;
class CloneMap;
namespace detail { struct RoutineState; }

class Component : public Identity {
 public:
  Component() = default;
  Component(const Component& other);  // copies settings, never state or owner
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& Owner() const { return *owner_; }
  GameObject* OwnerPtr() const { return owner_; }
  const ComponentType& Type() const { return *type_; }
  const std::string& TypeName() const { return type_->name; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  // Routines hosted by this component. The first step runs inside the call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Calls fn after `seconds` of scaled time, unless this component dies first.
  void Invoke(std::function<void()> fn, float seconds);

  // Hooks. Leave them alone to opt out: a base hook that runs once takes the
  // component off that hook's per-frame list.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnGUI();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool) {}
  // After Instantiate: re-point references into the copied tree.
  virtual void OnCloned(const CloneMap&) {}

 private:
  friend class GameObject;
  friend class Runtime;
  friend struct detail::RoutineState;
  friend struct ComponentTypeAccess;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  bool destroying_ = false;
  int routineCount_ = 0;
  // Positions in the runtime's per-frame lists (-1: not listed); one per hook.
  int listIndex_[4] = {-1, -1, -1, -1};
  unsigned char hookUnused_ = 0;  // bits of hooks whose base version ran
};

// Maps original objects and components of an instantiated tree to their copies.
class CloneMap {
 public:
  void Add(const Identity* original, Identity* copy) { map_[original] = copy; }
  // The copy of `original`, or `original` itself when it lies outside the copied tree.
  template <typename T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    auto it = map_.find(original);
    return it == map_.end() ? original : static_cast<T*>(it->second);
  }
  template <typename T>
  Ref<T> Map(const Ref<T>& original) const {
    return Ref<T>(Map(original.Get()));
  }

 private:
  std::unordered_map<const Identity*, Identity*> map_;
};

}  // namespace engine
