#include "src/ui/GameObjectPool.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"

namespace avg {

void GameObjectPool::InitPool(InitEvent handler) {
  engine::GameObject* prefab = Owner().FindChild("_prefab");
  if (!prefab)
    Log::Plain::Error(engine::Format("GameObjectPool {0}: no \"_prefab\" child; the pool hands out nothing",
                                     Owner().Name()));
  InitPool(prefab, std::move(handler));
}

void GameObjectPool::InitPool(engine::GameObject* prefab, InitEvent handler) {
  m_InitEvent = std::move(handler);
  // What an earlier set-up parked goes first, even for the same template: a
  // form may have changed its template since (the save/load cells carry the
  // screen's kind), and nothing may pile up hidden under the pool node.
  DisposePool();
  InitCache();
  m_prefab = engine::Ref<engine::GameObject>(prefab);
  setUp_ = true;
}

void GameObjectPool::InitCache() {
  engine::GameObject* cache = engine::GameObject::Create("cache", &Owner());
  cache->SetActive(false);
  m_cache = engine::Ref<engine::GameObject>(cache);
}

engine::GameObject* GameObjectPool::GetObj(const BaseDataModel* model) {
  engine::GameObject* obj = nullptr;
  while (!obj && !m_Pool.empty()) {
    obj = m_Pool.back().Get();
    m_Pool.pop_back();
    // Something else may have destroyed a parked object; skip it.
    if (obj && obj->DestroyRequested()) obj = nullptr;
  }
  if (obj) {
    obj->SetParent(&Owner(), true);
  } else {
    engine::GameObject* prefab = m_prefab.Get();
    if (!prefab) return nullptr;
    obj = engine::GameObject::Instantiate(*prefab, &Owner(), true);
  }
  if (m_InitEvent) m_InitEvent(obj, model);
  return obj;
}

void GameObjectPool::RemoveObj(engine::GameObject* obj) {
  if (!obj || obj->DestroyRequested()) return;
  if (!m_cache) InitCache();
  engine::GameObject* cache = m_cache.Get();
  if (obj->Parent() == cache) {
    Log::Plain::Warning(engine::Format("GameObjectPool {0}: {1} is parked already", Owner().Name(), obj->Name()));
    return;
  }
  obj->SetParent(cache, true);
  m_Pool.emplace_back(obj);
}

void GameObjectPool::DropParked() {
  // Without a runtime (its end is tearing the scene down) the parked objects
  // go with their scene.
  const bool canDestroy = engine::Runtime::Current() != nullptr;
  for (auto& ref : m_Pool)
    if (engine::GameObject* o = ref.Get(); o && canDestroy) engine::GameObject::Destroy(o);
  m_Pool.clear();
}

void GameObjectPool::DisposePool() {
  DropParked();
  // The old cache node is marked at once and goes at the end of the frame; a
  // pool set up again meanwhile hangs its objects under a new one.
  if (engine::GameObject* cache = m_cache.Get(); cache && engine::Runtime::Current())
    engine::GameObject::Destroy(cache);
  m_cache = {};
}

std::size_t GameObjectPool::ParkedCount() const {
  std::size_t n = 0;
  for (auto& ref : m_Pool)
    if (engine::GameObject* o = ref.Get(); o && !o->DestroyRequested()) ++n;
  return n;
}

void GameObjectPool::OnCloned(const engine::CloneMap& map) {
  // A copied pool node starts empty; it shares the template when that lies
  // outside the copied tree.
  m_Pool.clear();
  m_prefab = map.Map(m_prefab);
  m_cache = {};
  setUp_ = false;
}

}  // namespace avg
