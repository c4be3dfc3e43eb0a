#pragma once
// The display-object pools (component on "GameComponents"); its pools sit
// under the root's "GameObjectPool". The five stage pools ("_FadeMaskPool",
// "_SlideMaskPool", "_RolePool", "_CutinPool", "_BGPool", each with its
// template child "_prefab") are set up when the component wakes and live as
// long as the scene; the list pools ("SaveLoadItemPool", "HistoryItemPool")
// are set up by the forms that use them with their own item templates and
// live from InitPoolByType to RemovePool.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "src/ui/BaseDataModel.h"
#include "src/ui/GameObjectPool.h"

namespace avg {

enum class ENUM_POOLTYPE { FadeMask = 0, SlideMask = 1, Role = 2, CutIn = 3, BG = 4, SaveLoadItem = 5, HistoryItem = 6 };

// The value name ("FadeMask", ..., "HistoryItem"); "" for other values.
const char* PoolTypeName(ENUM_POOLTYPE type);

class ObjectPoolComponent : public engine::Component {
 public:
  GameObjectPool* FadeMaskPool() const { return m_FadeMaskPool.Get(); }
  GameObjectPool* SlideMaskPool() const { return m_SlideMaskPool.Get(); }

  // Finds "GameObjectPool" beside its own object and sets up and registers
  // the five stage pools.
  void Awake() override;

  // Sets up the node "{type}Pool" under "GameObjectPool" with `prefab` and
  // registers it under `type`. Calling it again for a registered type
  // disposes what the pool had parked first (GameObjectPool::InitPool).
  void InitPoolByType(ENUM_POOLTYPE type, engine::GameObject* prefab);
  // Disposes the pool of `type` and forgets it; nothing when unregistered.
  void RemovePool(ENUM_POOLTYPE type);
  // An object of the pool of `type`; null when the type is not registered or
  // its pool node is gone.
  engine::GameObject* GetObject(ENUM_POOLTYPE type, const BaseDataModel* data = nullptr);
  // Parks obj in the pool of `type`; nothing (obj stays where it is) when the
  // type is not registered or its pool node is gone.
  void RemoveObject(ENUM_POOLTYPE type, engine::GameObject* obj);

  // The registered pool of `type`, or null.
  GameObjectPool* Pool(ENUM_POOLTYPE type) const;
  bool IsRegistered(ENUM_POOLTYPE type) const { return m_PoolDic.count(type) != 0; }

  void OnCloned(const engine::CloneMap& map) override;

 private:
  GameObjectPool* PoolNode(const std::string& name);

  engine::Ref<GameObjectPool> m_FadeMaskPool;
  engine::Ref<GameObjectPool> m_SlideMaskPool;
  std::map<ENUM_POOLTYPE, engine::Ref<GameObjectPool>> m_PoolDic;
  engine::Ref<engine::GameObject> poolRoot_;
};

}  // namespace avg
