/*
 * Maps each pool type to a GameObjectPool on a node under the "GameObjectPool" object that shares
 * this node's parent. Awake finds that object and sets up the five stage pools from their own
 * templates; other types join through InitPoolByType with a template from the caller. Requests
 * then go through Pool, and a type that is not set up yields null or does nothing. Awake has to
 * run first, because PoolNode searches below the root it stores.
 */
#include "src/ui/ObjectPoolComponent.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"

namespace avg {

// InitPoolByType builds the node name from this word: HistoryItem gives "HistoryItemPool". A value
// outside the enum gives "", which it rejects.
const char* PoolTypeName(ENUM_POOLTYPE type) {
  switch (type) {
    case ENUM_POOLTYPE::FadeMask: return "FadeMask";
    case ENUM_POOLTYPE::SlideMask: return "SlideMask";
    case ENUM_POOLTYPE::Role: return "Role";
    case ENUM_POOLTYPE::CutIn: return "CutIn";
    case ENUM_POOLTYPE::BG: return "BG";
    case ENUM_POOLTYPE::SaveLoadItem: return "SaveLoadItem";
    case ENUM_POOLTYPE::HistoryItem: return "HistoryItem";
  }
  return "";
}

void ObjectPoolComponent::Awake() {
  m_PoolDic.clear();
  engine::GameObject* parent = Owner().Parent();
  engine::GameObject* root = parent ? parent->FindChild("GameObjectPool") : nullptr;
  if (!root) {
    Log::Plain::Error("ObjectPoolComponent: no \"GameObjectPool\" object beside \"" + Owner().Name() +
                      "\"; no pool is available");
    return;
  }
  poolRoot_ = engine::Ref<engine::GameObject>(root);
  struct StagePool {
    const char* node;
    ENUM_POOLTYPE type;
  };
  // Node names are written out because they don't follow PoolTypeName: CutIn would give
  // "CutInPool", not "_CutinPool".
  static constexpr StagePool kStagePools[] = {
      {"_FadeMaskPool", ENUM_POOLTYPE::FadeMask}, {"_SlideMaskPool", ENUM_POOLTYPE::SlideMask},
      {"_RolePool", ENUM_POOLTYPE::Role},         {"_CutinPool", ENUM_POOLTYPE::CutIn},
      {"_BGPool", ENUM_POOLTYPE::BG},
  };
  for (const StagePool& p : kStagePools) {
    GameObjectPool* pool = PoolNode(p.node);
    // One missing node costs only its own type; the remaining pools are still set up.
    if (!pool) continue;
    pool->InitPool();
    m_PoolDic[p.type] = engine::Ref<GameObjectPool>(pool);
    if (p.type == ENUM_POOLTYPE::FadeMask) m_FadeMaskPool = engine::Ref<GameObjectPool>(pool);
    if (p.type == ENUM_POOLTYPE::SlideMask) m_SlideMaskPool = engine::Ref<GameObjectPool>(pool);
  }
}

GameObjectPool* ObjectPoolComponent::PoolNode(const std::string& name) {
  engine::GameObject* root = poolRoot_.Get();
  engine::GameObject* node = root ? root->FindChild(name) : nullptr;
  if (!node) {
    Log::Plain::Error(engine::Format("ObjectPoolComponent: no pool node \"{0}\" under \"GameObjectPool\"", name));
    return nullptr;
  }
  // A scene that names the node without its pool component still gets one.
  GameObjectPool* pool = node->GetComponent<GameObjectPool>();
  return pool ? pool : node->AddComponent<GameObjectPool>();
}

void ObjectPoolComponent::InitPoolByType(ENUM_POOLTYPE type, engine::GameObject* prefab) {
  const std::string name = PoolTypeName(type);
  if (name.empty()) {
    Log::Plain::Error(engine::Format("InitPoolByType: unknown pool type {0}", static_cast<int>(type)));
    return;
  }
  GameObjectPool* pool = PoolNode(name + "Pool");
  if (!pool) return;
  // Calling again for the same type is how a form changes its template: the pool destroys its
  // parked objects before taking the new one.
  pool->InitPool(prefab);
  m_PoolDic[type] = engine::Ref<GameObjectPool>(pool);
}

// The node and its component stay, so InitPoolByType can set the type up again. Objects still
// handed out are left alone, and RemoveObject ignores them from then on.
void ObjectPoolComponent::RemovePool(ENUM_POOLTYPE type) {
  auto it = m_PoolDic.find(type);
  if (it == m_PoolDic.end()) return;
  if (GameObjectPool* pool = it->second.Get()) pool->DisposePool();
  m_PoolDic.erase(it);
}

// Also null when the entry remains but its pool component has been destroyed.
GameObjectPool* ObjectPoolComponent::Pool(ENUM_POOLTYPE type) const {
  auto it = m_PoolDic.find(type);
  return it == m_PoolDic.end() ? nullptr : it->second.Get();
}

engine::GameObject* ObjectPoolComponent::GetObject(ENUM_POOLTYPE type, const BaseDataModel* data) {
  GameObjectPool* pool = Pool(type);
  return pool ? pool->GetObj(data) : nullptr;
}

void ObjectPoolComponent::RemoveObject(ENUM_POOLTYPE type, engine::GameObject* obj) {
  if (GameObjectPool* pool = Pool(type)) pool->RemoveObj(obj);
}

// Handles are passed through the clone map so that the copy uses pools copied along with it, not
// the original's.
void ObjectPoolComponent::OnCloned(const engine::CloneMap& map) {
  m_FadeMaskPool = map.Map(m_FadeMaskPool);
  m_SlideMaskPool = map.Map(m_SlideMaskPool);
  for (auto& [type, ref] : m_PoolDic) ref = map.Map(ref);
  poolRoot_ = map.Map(poolRoot_);
}

}  // namespace avg
