#pragma once
// A generic pool of components keyed by their template: Spawn hands out a
// parked copy of a template's object (or a new one), Recycle parks it under
// the pool's own object "_COmbraObjectPool", which lives across scene loads.
// Only templates given to CreatePool are pooled; a spawn of any other
// template is a plain copy, and recycling that destroys it.
#include <deque>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace avg {

class ObjectPool : public engine::Component {
 public:
  // The pool, made on first use (and again in a later run).
  static ObjectPool* instance();

  template <typename T>
  static void CreatePool(T* prefab) {
    CreatePoolOf(prefab);
  }
  template <typename T>
  static T* Spawn(T* prefab, engine::Vec3 position = {}, engine::Quat rotation = {}) {
    return static_cast<T*>(SpawnOf(prefab, position, rotation));
  }
  template <typename T>
  static void Recycle(T* obj) {
    RecycleOf(obj);
  }
  template <typename T>
  static int Count(T* prefab) {
    return CountOf(prefab);
  }
  // Forgets every list and every handed-out copy; nothing is destroyed.
  static void Clear();

  static void CreatePoolOf(engine::Component* prefab);
  static engine::Component* SpawnOf(engine::Component* prefab, engine::Vec3 position, engine::Quat rotation);
  static void RecycleOf(engine::Component* obj);
  static int CountOf(const engine::Component* prefab);

 private:
  struct Parked {
    engine::Ref<engine::Component> prefab;
    std::deque<engine::Ref<engine::Component>> objects;
  };
  Parked* ListOf(const engine::Component* prefab);

  std::unordered_map<const engine::Component*, Parked> objectLookup;
  // Handed-out copy -> its template.
  std::unordered_map<const engine::Component*, engine::Ref<engine::Component>> prefabLookup;
};

}  // namespace avg
