/*
 * Keeps one pooled object per seed, so asking again for a shown seed returns the same object. The
 * key is the seed's decimal text, and DeleteBGObj must be given that same text.
 */
#include "src/stage/pictures/BGPoolSystem.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/ui/ObjectPoolComponent.h"

namespace avg {

engine::GameObject* BGPoolSystem::GetBGObj(int seed) {
  const std::string name = std::to_string(seed);
  if (auto it = m_BGObjDic.find(name); it != m_BGObjDic.end()) {
    if (engine::GameObject* obj = it->second.Get()) return obj;
    m_BGObjDic.erase(it);  // destroyed under us (a scene teardown): draw a new one
  }
  ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>();
  engine::GameObject* obj = pools ? pools->GetObject(ENUM_POOLTYPE::BG) : nullptr;
  if (!obj) {
    Log::Plain::Error(engine::Format("[BGPoolSystem] no background object for seed {0}: the BG pool gave none", seed));
    return nullptr;
  }
  // A reused object may still carry an earlier seed's name.
  obj->SetName(name);
  m_BGObjDic.emplace(name, engine::Ref<engine::GameObject>(obj));
  return obj;
}

void BGPoolSystem::DeleteBGObj(std::string_view name) {
  auto it = m_BGObjDic.find(name);
  if (it == m_BGObjDic.end()) return;
  engine::GameObject* obj = it->second.Get();
  // The object is read before the erase, and the entry goes even when its object was already
  // destroyed.
  m_BGObjDic.erase(it);
  if (!obj) return;
  if (ObjectPoolComponent* pools = GameRegistry::Get<ObjectPoolComponent>())
    pools->RemoveObject(ENUM_POOLTYPE::BG, obj);
}

}  // namespace avg
