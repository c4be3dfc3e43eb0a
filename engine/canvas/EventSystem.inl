#pragma once
// Template bodies for EventSystem.h.
#include <string>

#include "engine/core/Guard.h"

namespace engine {

namespace detail {
template <typename H>
bool HasHandler(const GameObject& o) {
  for (auto& c : o.Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}
}  // namespace detail

template <typename H, typename Fn>
bool Execute(GameObject* object, std::string_view what, Fn&& fn) {
  if (!object) return false;
  Ref<GameObject> guard(object);
  bool any = false;
  // Collect first: a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (auto& c : object->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    H* h = dynamic_cast<H*>(c);
    any = true;
    Guarded(c->TypeName() + "." + std::string(what), [&] { fn(*h); });
    if (!guard) break;
  }
  return any;
}

template <typename H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->Parent())
    if (detail::HasHandler<H>(*o)) return o;
  return nullptr;
}

template <typename H, typename Fn>
Ref<GameObject> ExecuteHierarchy(GameObject* start, std::string_view what, Fn&& fn) {
  Ref<GameObject> target(GetEventHandler<H>(start));
  if (target) Execute<H>(target.Get(), what, fn);
  return target;
}

}  // namespace engine
