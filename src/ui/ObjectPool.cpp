/*
 * Keeps two tables in step: one from a registered template to its parked copies, one from a
 * handed-out copy back to its template. SpawnOf writes the second table and RecycleOf reads it to
 * find the list a copy returns to, so a template has to be registered before the spawn for its
 * copies to be reused. Spawning, recycling and registering create the pool object on demand, while
 * counting and clearing leave it unmade.
 */
#include "src/ui/ObjectPool.h"

namespace avg {

namespace {

engine::Ref<ObjectPool>& Instance() {
  // A handle: it reads empty once the pool object is gone with its runtime.
  static engine::Ref<ObjectPool> pool;
  return pool;
}

// The copy's component that corresponds to `prefab` (same class, same place
// among the components of its class).
engine::Component* Counterpart(const engine::Component& prefab, const engine::GameObject& copy) {
  // Position among components of the same class: for the second of two, nth is 1, so the loop over
  // the copy passes its first match and returns the next.
  int nth = 0;
  for (const auto& c : prefab.Owner().Components()) {
    if (c.get() == &prefab) break;
    if (&c->Type() == &prefab.Type()) ++nth;
  }
  for (const auto& c : copy.Components())
    if (&c->Type() == &prefab.Type() && nth-- == 0) return c.get();
  return nullptr;
}

engine::Component* Copy(engine::Component* prefab, engine::Vec3 position, engine::Quat rotation) {
  engine::GameObject* o = engine::GameObject::Instantiate(prefab->Owner());
  o->SetPosition(position);
  o->SetEuler(rotation.ToEuler());
  return Counterpart(*prefab, *o);
}

}  // namespace

ObjectPool* ObjectPool::instance() {
  if (ObjectPool* p = Instance().Get()) return p;
  engine::GameObject* o = engine::GameObject::Create("_COmbraObjectPool");
  o->DontDestroyOnLoad();
  o->SetLocalPosition({0, 0, 0});
  ObjectPool* p = o->AddComponent<ObjectPool>();
  Instance() = engine::Ref<ObjectPool>(p);
  return p;
}

// Null means "not pooled" to the callers, whether the template was never registered or has died.
ObjectPool::Parked* ObjectPool::ListOf(const engine::Component* prefab) {
  auto it = objectLookup.find(prefab);
  if (it == objectLookup.end()) return nullptr;
  if (!it->second.prefab) {  // the template is gone; a new one may share its address
    objectLookup.erase(it);
    return nullptr;
  }
  return &it->second;
}

void ObjectPool::CreatePoolOf(engine::Component* prefab) {
  if (!prefab) return;
  ObjectPool* self = instance();
  if (self->ListOf(prefab)) return;
  self->objectLookup[prefab] = Parked{engine::Ref<engine::Component>(prefab), {}};
}

engine::Component* ObjectPool::SpawnOf(engine::Component* prefab, engine::Vec3 position, engine::Quat rotation) {
  if (!prefab) return nullptr;
  ObjectPool* self = instance();
  Parked* list = self->ListOf(prefab);
  // Returns before prefabLookup is written; the missing record is what makes RecycleOf destroy
  // this copy later.
  if (!list) return Copy(prefab, position, rotation);
  engine::Component* obj = nullptr;
  // Oldest parked copy first; handles whose object died or is about to are dropped on the way.
  while (!obj && !list->objects.empty()) {
    obj = list->objects.front().Get();
    list->objects.pop_front();
    if (obj && obj->Owner().DestroyRequested()) obj = nullptr;
  }
  if (obj) {
    engine::GameObject& o = obj->Owner();
    // Detached first, so the local values set next place it in the world as Copy does.
    o.SetParent(nullptr, false);
    o.SetLocalPosition(position);
    o.SetLocalEuler(rotation.ToEuler());
    o.SetActive(true);
  } else {
    obj = Copy(prefab, position, rotation);
    if (!obj) return nullptr;
  }
  // Assigned even if the key exists, since a new copy may reuse the address of one destroyed
  // without Recycle.
  self->prefabLookup[obj] = engine::Ref<engine::Component>(prefab);
  return obj;
}

void ObjectPool::RecycleOf(engine::Component* obj) {
  if (!obj) return;
  ObjectPool* self = instance();
  auto it = self->prefabLookup.find(obj);
  Parked* list = it == self->prefabLookup.end() ? nullptr : self->ListOf(it->second.Get());
  // The record goes with the hand-back, so recycle a copy once: a second call finds no record and
  // destroys the object.
  if (it != self->prefabLookup.end()) self->prefabLookup.erase(it);
  if (!list) {
    engine::GameObject::Destroy(&obj->Owner());
    return;
  }
  list->objects.emplace_back(obj);
  obj->Owner().SetParent(&self->Owner(), true);
  obj->Owner().SetActive(false);
}

int ObjectPool::CountOf(const engine::Component* prefab) {
  ObjectPool* self = Instance().Get();
  Parked* list = self ? self->ListOf(prefab) : nullptr;
  if (!list) return 0;
  int n = 0;
  for (auto& ref : list->objects) n += ref && !ref->Owner().DestroyRequested();
  return n;
}

// Templates must be registered again afterwards, and copies still out are destroyed when recycled.
void ObjectPool::Clear() {
  if (ObjectPool* self = Instance().Get()) {
    self->objectLookup.clear();
    self->prefabLookup.clear();
  }
}

}  // namespace avg
